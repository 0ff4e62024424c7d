// Where `r14` takes a password from besides the command line (which every user of the
// machine can read in ps), and values that would add lines to the host's settings text.

#include "r14_cli_fixture.h"

#include "hostdb/password_hash.h"

#include <QFile>

#include <gtest/gtest.h>

#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace r14::test;

namespace {

const QString kClerk = QStringLiteral("CLERK");
const QString kClerkPassword = QStringLiteral("s3cret");

// A second user with a password of their own, allowed into company 1.
class R14Credentials : public R14CliTest
{
protected:
    void SetUp() override
    {
        R14CliTest::SetUp();
        addThreeQuarters();
        fixture->exec(QStringLiteral(R"(INSERT INTO "QORVA.USUARIO" (NOME, SENHA_HASH) VALUES ('%1', '%2'))")
                          .arg(kClerk, r14::hostdb::hashPassword(kClerkPassword, 1000)));
        fixture->exec(QStringLiteral(R"(INSERT INTO "QORVA.USUARIO_EMPRESA" (USUARIO, CODIGO_EMPRESA) VALUES ('%1', 1))")
                          .arg(kClerk));
    }

    QString writePasswordFile(const QByteArray& content)
    {
        const QString path = dir.file(QStringLiteral("password"));
        writeFileContent(path, content);
        return path;
    }

    const QString out = dir.file(QStringLiteral("rows.csv"));
};

TEST_F(R14Credentials, PasswordsComeFromAFileTheEnvironmentOrTheCommandLine)
{
    using Env = QList<QPair<QString, QString>>;
    const QString user = QStringLiteral("--user");
    const QString file = QStringLiteral("--password-file");
    const struct
    {
        const char* why;
        QByteArray fileContent; // written to the password file first
        QStringList extra;
        Env env;
        int exitCode;
        QString message;
    } cases[] = {
        {"R14_PASSWORD", {}, {user, kClerk}, {{QStringLiteral("R14_PASSWORD"), kClerkPassword}}, 0, {}},
        {"the file's first line", "s3cret\nnot this one\n", {user, kClerk, file, QStringLiteral("<file>")}, {}, 0, {}},
        {"a file with CR LF line ends", "s3cret\r\n", {user, kClerk, file, QStringLiteral("<file>")}, {}, 0, {}},
        {"the file before R14_PASSWORD", "s3cret\n", {user, kClerk, file, QStringLiteral("<file>")},
         {{QStringLiteral("R14_PASSWORD"), QStringLiteral("wrong")}}, 0, {}},
        {"--password before R14_PASSWORD", {}, {user, kClerk, QStringLiteral("--password"), kClerkPassword},
         {{QStringLiteral("R14_PASSWORD"), QStringLiteral("wrong")}}, 0, {}},
        {"a wrong password from the file", "nope\n", {user, kClerk, file, QStringLiteral("<file>")}, {}, 3,
         QStringLiteral("r14 csv: ORA-01017: invalid username/password; logon denied\n")},
        {"no password and no terminal", {}, {user, kClerk}, {}, 2,
         QStringLiteral("r14 csv: no password for user CLERK: give --password-file FILE or R14_PASSWORD, or run on a terminal to be asked")},
        {"a missing password file", {}, {user, kClerk, file, QStringLiteral("/nonexistent/password")}, {}, 2,
         QStringLiteral("r14 csv: cannot read the password file /nonexistent/password: No such file or directory")},
        {"a file whose first line does not end", QByteArray(100000, 'x'),
         {user, kClerk, file, QStringLiteral("<file>")}, {}, 2,
         QStringLiteral("r14 csv: the password file <file> does not start with a line of at most 4096 bytes")},
        {"a first line one byte too long", QByteArray(4097, 'x') + "\r\n",
         {user, kClerk, file, QStringLiteral("<file>")}, {}, 2,
         QStringLiteral("r14 csv: the password file <file> does not start with a line of at most 4096 bytes")},
        {"both --password and --password-file", "s3cret\n",
         {QStringLiteral("--password"), kClerkPassword, file, QStringLiteral("<file>")}, {}, 2,
         QStringLiteral("r14 csv: give --password or --password-file, not both")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QFile::remove(out);
        const QString path = writePasswordFile(c.fileContent);
        QStringList extra = c.extra;
        extra.replaceInStrings(QStringLiteral("<file>"), path);
        const CliRun run = r14(reportArgs(QStringLiteral("csv"), out, extra), c.env);
        EXPECT_EQ(run.exitCode, c.exitCode) << qPrintable(run.err);
        if (c.exitCode == 0) {
            EXPECT_EQ(readCsv(out).size(), 4) << "the header and three quarters";
        } else {
            EXPECT_TRUE(run.err.contains(QString(c.message).replace(QStringLiteral("<file>"), path)))
                << qPrintable(run.err);
        }
        EXPECT_FALSE(run.err.contains(QStringLiteral("nope")));
    }
}

// "DEMO\r\nPASSWORD=demo" as a user name would log on as the demo user with any password.
TEST_F(R14Credentials, ValuesWithALineBreakAreRefused)
{
    const QString wrong = QStringLiteral("wrong");
    const struct
    {
        const char* why;
        QStringList args;
        QList<QPair<QString, QString>> env;
        QString message;
    } cases[] = {
        {"a user name with a setting after it",
         reportArgs(QStringLiteral("csv"), out, {QStringLiteral("--user"), QStringLiteral("DEMO\r\nPASSWORD=demo"),
                                                QStringLiteral("--password"), wrong}),
         {}, QStringLiteral("r14 csv: --user must not contain a line break")},
        {"a password with a setting after it",
         reportArgs(QStringLiteral("pdf"), out, {QStringLiteral("--password"), QStringLiteral("wrong\nUSER NAME=DEMO")}),
         {}, QStringLiteral("r14 pdf: --password must not contain a line break")},
        {"a database name with a line break",
         QStringList{QStringLiteral("csv"), QStringLiteral("--db"), database + QStringLiteral("\rPASSWORD=demo")},
         {}, QStringLiteral("r14 csv: --db must not contain a line break")},
        {"R14_PASSWORD with a line break", reportArgs(QStringLiteral("csv"), out),
         {{QStringLiteral("R14_PASSWORD"), QStringLiteral("wrong\r\nPASSWORD=demo")}},
         QStringLiteral("r14 csv: R14_PASSWORD must not contain a line break")},
        {"the window's user name",
         QStringList{QStringLiteral("window"), QStringLiteral("--db"), database, QStringLiteral("--user"),
                     QStringLiteral("DEMO\nPASSWORD=demo"), QStringLiteral("--password"), wrong},
         {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}},
         QStringLiteral("r14 window: --user must not contain a line break")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const CliRun run = r14(c.args, c.env);
        EXPECT_EQ(run.exitCode, 2) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(c.message)) << qPrintable(run.err);
        EXPECT_FALSE(QFile::exists(out));
    }
}

// A settings or password file is a few bytes. A name that leads elsewhere (a FIFO, a device,
// a folder, a file far too large) is refused at once: neither waited on nor read whole. The
// runs are held to an address-space limit, so that reading /dev/zero whole fails here rather
// than filling the machine's memory.
TEST_F(R14Credentials, SettingsAndPasswordFilesMustBeSmallRegularFiles)
{
    const QString fifo = dir.file(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString large = dir.file(QStringLiteral("large.txt"));
    writeFileContent(large, "SERVER NAME=" + QFile::encodeName(database) + "\n" + QByteArray(70 * 1024, '#'));
    const QString window = QStringLiteral("window");
    const QString settings = QStringLiteral("--settings");
    const QStringList csvWithPasswordFile =
        reportArgs(QStringLiteral("csv"), out, {QStringLiteral("--user"), kClerk, QStringLiteral("--password-file")});
    const struct
    {
        const char* why;
        QStringList args;
        QString message;
    } cases[] = {
        {"endless settings",
         {window, settings, QStringLiteral("/dev/zero")},
         QStringLiteral("r14 window: cannot read /dev/zero: it is not a regular file")},
        {"settings from a FIFO",
         {window, settings, fifo},
         QStringLiteral("r14 window: cannot read %1: it is not a regular file").arg(fifo)},
        {"settings from a folder",
         {window, settings, dir.path()},
         QStringLiteral("r14 window: cannot read %1: it is not a regular file").arg(dir.path())},
        {"settings far too large",
         {window, settings, large},
         QStringLiteral("r14 window: %1 is larger than 65536 bytes; it is not a settings file").arg(large)},
        {"an endless password file", csvWithPasswordFile + QStringList{QStringLiteral("/dev/zero")},
         QStringLiteral("r14 csv: cannot read the password file /dev/zero: it is not a regular file")},
        {"a password from a FIFO", csvWithPasswordFile + QStringList{fifo},
         QStringLiteral("r14 csv: cannot read the password file %1: it is not a regular file").arg(fifo)},
    };
#if defined(__SANITIZE_ADDRESS__)
    const QString limited = QStringLiteral("exec \"$@\""); // AddressSanitizer cannot run under ulimit -v
#else
    const QString limited = QStringLiteral("ulimit -v 2000000; exec \"$@\"");
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const CliRun run =
            r14InShell(limited, c.args, {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}});
        EXPECT_EQ(run.exitCode, 2) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(c.message)) << qPrintable(run.err);
        EXPECT_FALSE(QFile::exists(out));
    }
}

// On a terminal the password of another user is asked for, and what is typed is not echoed.
TEST_F(R14Credentials, ATerminalIsAskedForThePasswordWithoutEcho)
{
    const QStringList args = QStringList{QStringLiteral(R14_BIN)}
        + reportArgs(QStringLiteral("csv"), out, {QStringLiteral("--user"), kClerk});
    std::vector<std::string> argStrings, envStrings;
    for (const QString& a : args)
        argStrings.push_back(a.toStdString());
    for (const QString& e : environment().toStringList())
        envStrings.push_back(e.toStdString());
    std::vector<char*> argv, envp;
    for (std::string& a : argStrings)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    std::string transcript;
    bool answered = false;
    char chunk[4096];
    for (;;) {
        const ssize_t n = read(terminal, chunk, sizeof chunk);
        if (n <= 0)
            break; // EIO once the program has ended
        transcript.append(chunk, size_t(n));
        if (!answered && transcript.find("Password for CLERK: ") != std::string::npos) {
            const std::string typed = kClerkPassword.toStdString() + "\n";
            ASSERT_EQ(write(terminal, typed.data(), typed.size()), ssize_t(typed.size()));
            answered = true;
        }
    }
    close(terminal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(answered) << transcript;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << transcript;
    EXPECT_EQ(transcript.find(kClerkPassword.toStdString()), std::string::npos) << "echoed: " << transcript;
    EXPECT_EQ(readCsv(out).size(), 4) << transcript;
}

} // namespace
