// Where `r14` takes a password from besides the command line (which every user of the
// machine can read in ps), and values that would add lines to the host's settings text.

#include "r14_cli_fixture.h"

#include "hostdb/password_hash.h"

#include <QFile>

#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>
#endif

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

using namespace r14::test;

namespace {

const QString kClerk = QStringLiteral("CLERK");
// Some cases below spell this value out in the password file's content, so it has to be changed in
// both places.
const QString kClerkPassword = QStringLiteral("s3cret");

// Words as execve() takes them: NUL-ended and listed, the list ended by a null pointer.
struct CStrings
{
    explicit CStrings(const QStringList& words)
    {
        for (const QString& w : words)
            strings.push_back(w.toStdString());
        for (std::string& w : strings)
            pointers.push_back(w.data());
        pointers.push_back(nullptr);
    }
    std::vector<std::string> strings;
    std::vector<char*> pointers;
};

// A second user with a password of their own, allowed into company 1.
class R14Credentials : public R14CliTest
{
protected:
    void SetUp() override
    {
        // Must come first: it creates the fixture that the following lines use.
        R14CliTest::SetUp();
        addThreeQuarters();
        fixture->exec(QStringLiteral(R"(INSERT INTO "QORVA.USUARIO" (NOME, SENHA_HASH) VALUES ('%1', '%2'))")
                          .arg(kClerk, r14::hostdb::hashPassword(kClerkPassword, 1000)));
        // reportArgs asks for company 1, so the clerk needs this row besides the logon.
        fixture->exec(QStringLiteral(R"(INSERT INTO "QORVA.USUARIO_EMPRESA" (USUARIO, CODIGO_EMPRESA) VALUES ('%1', 1))")
                          .arg(kClerk));
    }

    // Each call replaces the content of the same file, so only the latest password is in effect.
    QString writePasswordFile(const QByteArray& content)
    {
        const QString path = dir.file(QStringLiteral("password"));
        writeFileContent(path, content);
        return path;
    }

    // `dir` belongs to the base class and is therefore constructed before this initializer runs.
    const QString out = dir.file(QStringLiteral("rows.csv"));
};

// Pins down which source wins. A password file and --password each override R14_PASSWORD, shown by
// putting a wrong value in the variable; giving both options is refused, because neither has
// precedence over the other.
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
        // Without this, a run that wrote nothing could pass on the rows left by an earlier case.
        QFile::remove(out);
        // Written in every case, even where no option names it; the file is then empty and not
        // used.
        const QString path = writePasswordFile(c.fileContent);
        QStringList extra = c.extra;
        extra.replaceInStrings(QStringLiteral("<file>"), path);
        const CliRun run = r14(reportArgs(QStringLiteral("csv"), out, extra), c.env);
        EXPECT_EQ(run.exitCode, c.exitCode) << qPrintable(run.err);
        if (c.exitCode == 0) {
            EXPECT_EQ(readCsv(out).size(), 4) << "the header and three quarters";
        } else {
            // The expected message carries the same placeholder as the arguments. The case is
            // const, so the replacement is made on a copy.
            EXPECT_TRUE(run.err.contains(QString(c.message).replace(QStringLiteral("<file>"), path)))
                << qPrintable(run.err);
        }
        EXPECT_FALSE(run.err.contains(QStringLiteral("nope")));
    }
}

// "DEMO\r\nPASSWORD=demo" as a user name would log on as the demo user with any password.
TEST_F(R14Credentials, ValuesWithALineBreakAreRefused)
{
    // Not the password of either user, so a run could succeed only if the text after the line
    // break took effect.
    const QString wrong = QStringLiteral("wrong");
    // The values cover CR LF, LF alone and CR alone, since any of them could start a new line in
    // the settings. They arrive through --user, --password, --db and R14_PASSWORD, and each
    // message has to name the source that was refused.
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
        // 2 and not 3: the value is turned down as an argument, before a logon is tried.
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
#ifdef Q_OS_WIN
    GTEST_SKIP() << "needs a POSIX shell's ulimit -v, /dev/zero and a FIFO";
#else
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
#endif
}

#ifdef Q_OS_WIN
TEST_F(R14Credentials, ATerminalIsAskedForThePasswordWithoutEcho)
{
    GTEST_SKIP() << "needs a pseudo-terminal (forkpty); Wine gives a Windows program none";
}

TEST_F(R14Credentials, ThePromptGivesTheTerminalItsModeBackOnEveryWayOut)
{
    GTEST_SKIP() << "needs a pseudo-terminal, a job-control shell and POSIX signals";
}
#else
// On a terminal the password of another user is asked for, and what is typed is not echoed.
TEST_F(R14Credentials, ATerminalIsAskedForThePasswordWithoutEcho)
{
    const QStringList args = QStringList{QStringLiteral(R14_BIN)}
        + reportArgs(QStringLiteral("csv"), out, {QStringLiteral("--user"), kClerk});
    CStrings argv(args);
    CStrings envp(environment().toStringList());

    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
        execve(argv.pointers[0], argv.pointers.data(), envp.pointers.data());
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

// `r14` on a terminal of its own, run as a shell runs a job: in a process group of its own
// that holds the terminal, its parent (the shell) waiting in the same session, so that Ctrl-Z
// really stops it. The test keeps the terminal open too, to read its mode after the job.
class TerminalJob
{
public:
    TerminalJob(const QStringList& args, const QProcessEnvironment& env)
        : m_argv(args)
        , m_envp(env.toStringList())
    {
        if (openpty(&m_master, &m_terminal, nullptr, nullptr, nullptr) != 0)
            return;
        m_shell = fork();
        if (m_shell == 0) {
            close(m_master);
            login_tty(m_terminal);
            const pid_t job = fork();
            if (job == 0) {
                setpgid(0, 0);
                signal(SIGTTOU, SIG_IGN);
                tcsetpgrp(STDIN_FILENO, getpid());
                signal(SIGTTOU, SIG_DFL);
                execve(m_argv.pointers[0], m_argv.pointers.data(), m_envp.pointers.data());
                _exit(127);
            }
            setpgid(job, job);
            int status = 0;
            while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
            }
            _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        }
    }
    ~TerminalJob()
    {
        if (m_shell > 0 && !m_finished) {
            kill(m_shell, SIGKILL);
            waitpid(m_shell, nullptr, 0);
        }
        if (m_master >= 0)
            close(m_master);
        if (m_terminal >= 0)
            close(m_terminal);
    }

    bool started() const { return m_shell > 0; }

    // Reads what the job writes until `text` is among it.
    bool waitForText(const std::string& text)
    {
        return waitUntil([&] { return transcript.find(text) != std::string::npos; });
    }
    bool waitForEcho(bool on)
    {
        return waitUntil([&] { return echoes() == on; });
    }
    bool echoes() const
    {
        termios mode{};
        return tcgetattr(m_terminal, &mode) == 0 && (mode.c_lflag & ECHO) != 0;
    }
    void type(const std::string& bytes)
    {
        EXPECT_EQ(write(m_master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // The job's process: the only member of the terminal's foreground group (asked on the
    // master side, which need not be one's controlling terminal).
    pid_t job() const { return tcgetpgrp(m_master); }

    // The job's exit status as its shell reports it: 128 + the signal it died of.
    int finish()
    {
        int status = 0;
        waitUntil([&] { return waitpid(m_shell, &status, WNOHANG) == m_shell; });
        m_finished = true;
        read();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string transcript;

private:
    void read()
    {
        pollfd p{m_master, POLLIN, 0};
        char chunk[4096];
        while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
            const ssize_t n = ::read(m_master, chunk, sizeof chunk);
            if (n <= 0)
                break;
            transcript.append(chunk, size_t(n));
        }
    }
    template <class F>
    bool waitUntil(F done)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until) {
            read();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    CStrings m_argv, m_envp;
    int m_master = -1;
    int m_terminal = -1;
    pid_t m_shell = -1;
    bool m_finished = false;
};

char processState(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return '?';
    const QByteArray text = stat.readAll();
    const qsizetype end = text.lastIndexOf(')');
    return end >= 0 && end + 2 < text.size() ? text.at(end + 2) : '?';
}

// However the prompt ends, the terminal gets its echo back: Ctrl-C, SIGTERM and SIGHUP kill
// the job (and its shell still sees it die of the signal); Ctrl-Z gives the echo back while
// the job is stopped, and `fg` takes it away again for the rest of the password.
TEST_F(R14Credentials, ThePromptGivesTheTerminalItsModeBackOnEveryWayOut)
{
    const QStringList args = QStringList{QStringLiteral(R14_BIN)}
        + reportArgs(QStringLiteral("csv"), out, {QStringLiteral("--user"), kClerk});
    const struct
    {
        const char* why;
        std::string typed; // typed at the prompt, or a signal sent
        int signal;
        int exitCode;
    } cases[] = {
        {"Ctrl-C", "\x03", 0, 130},
        {"SIGTERM", {}, SIGTERM, 143},
        {"SIGHUP", {}, SIGHUP, 129},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TerminalJob job(args, environment());
        ASSERT_TRUE(job.started());
        ASSERT_TRUE(job.waitForText("Password for CLERK: ")) << job.transcript;
        ASSERT_TRUE(job.waitForEcho(false));
        if (c.signal != 0)
            kill(job.job(), c.signal);
        else
            job.type(c.typed);
        EXPECT_EQ(job.finish(), c.exitCode) << job.transcript;
        EXPECT_TRUE(job.echoes()) << "the terminal is left without echo";
    }

    TerminalJob job(args, environment());
    ASSERT_TRUE(job.started());
    ASSERT_TRUE(job.waitForText("Password for CLERK: ")) << job.transcript;
    ASSERT_TRUE(job.waitForEcho(false));
    const pid_t r14 = job.job();
    job.type("\x1a"); // Ctrl-Z
    EXPECT_TRUE(job.waitForEcho(true)) << "a stopped prompt leaves the terminal without echo";
    for (int i = 0; i < 1000 && processState(r14) != 'T'; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(processState(r14), 'T') << "the job is stopped";
    kill(r14, SIGCONT); // fg
    EXPECT_TRUE(job.waitForEcho(false)) << "the rest of the password would be echoed";
    job.type(kClerkPassword.toStdString() + "\n");
    EXPECT_EQ(job.finish(), 0) << job.transcript;
    EXPECT_TRUE(job.echoes());
    EXPECT_EQ(job.transcript.find(kClerkPassword.toStdString()), std::string::npos) << "echoed: " << job.transcript;
    EXPECT_EQ(readCsv(out).size(), 4) << job.transcript;
}

#endif

} // namespace
