// `r14 demo-db`: argument checking, the refusal to overwrite, and what it prints.
#include "support/special_files.h"
#include "support/temp_dir.h"

#include "demo_db_command.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <vector>

#ifndef Q_OS_WIN
#include <sys/resource.h>
#endif

namespace {

// What one command left behind: its exit code and the two texts it wrote.
struct CommandRun
{
    int code;
    std::string out;
    std::string err;
};

// Calls the command inside the test process with string streams in place of the console. Limits
// set on this process therefore apply to the command too.
CommandRun run(const QStringList& args)
{
    std::ostringstream out, err;
    const int code = r14::tool::runDemoDbCommand(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(DemoDbCommand, RejectsBadArgumentsWithUsage)
{
    r14::test::TempDir tmp;
    const QString db = tmp.file(QStringLiteral("demo.db"));
    // In order: no target, an option without its value, a count that is no number, a negative
    // count, a bad seed, an unaccepted weight setting, an unknown option and a second target.
    const QStringList cases[] = {
        {},
        {db, QStringLiteral("--quarters")},
        {db, QStringLiteral("--quarters"), QStringLiteral("many")},
        {db, QStringLiteral("--quarters"), QStringLiteral("-5")},
        {db, QStringLiteral("--seed"), QStringLiteral("x1")},
        {db, QStringLiteral("--config-weight"), QStringLiteral("X")},
        {db, QStringLiteral("--colour")},
        {db, tmp.file(QStringLiteral("other.db"))},
    };
    for (const QStringList& args : cases) {
        const CommandRun r = run(args);
        EXPECT_EQ(r.code, 2) << qPrintable(args.join(' '));
        EXPECT_NE(r.err.find("usage: r14 demo-db"), std::string::npos) << qPrintable(args.join(' '));
        // Arguments have to be checked before the file is created, even where the target itself is
        // valid.
        EXPECT_FALSE(QFile::exists(db));
    }
}

TEST(DemoDbCommand, CreatesOnceAndOverwritesOnlyWithForce)
{
    r14::test::TempDir tmp;
    const QString db = tmp.file(QStringLiteral("demo.db"));
    const QStringList args{db, QStringLiteral("--quarters"), QStringLiteral("60"), QStringLiteral("--seed"),
                           QStringLiteral("3"), QStringLiteral("--config-weight"), QStringLiteral("P")};
    // ASSERT rather than EXPECT below, because the later steps need the database this run creates.
    const CommandRun first = run(args);
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_NE(first.out.find("60 shipped quarters, GERAR_ESTOQUE_ABATE = P"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("Production lines:"), std::string::npos);
    EXPECT_NE(first.out.find("1 Traseiro: "), std::string::npos);
    EXPECT_EQ(first.out.find("R14DEMOROLEPASSWORD"), std::string::npos) << "no password is printed";

    const CommandRun again = run(args);
    // An existing database gives 1, unlike the 2 for wrong arguments or an unusable target and the
    // 3 for a file error.
    EXPECT_EQ(again.code, 1);
    EXPECT_NE(again.err.find("already exists"), std::string::npos) << again.err;

    EXPECT_EQ(run(QStringList(args) << QStringLiteral("--force")).code, 0);
}

// What is not a database file is not the command's to replace, --force or not: a FIFO, a
// device, a folder, or a file of other content (a report given by mistake). An empty file
// is.
TEST(DemoDbCommand, ATargetThatIsNoDatabaseIsRefusedUntouched)
{
    r14::test::TempDir tmp;
    const QString fifo = tmp.file(QStringLiteral("fifo"));
    // Where the system has no FIFO the test goes on with the folder and the report only.
    const bool hasFifo = r14::test::makeFifo(fifo);
    const QString report = tmp.file(QStringLiteral("report.pdf"));
    {
        // The inner block closes the file, so its content is on disk before the command looks at
        // it.
        QFile file(report);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 a report, not a database\n");
    }
    struct Case
    {
        QString target;
        std::string message;
    };
    std::vector<Case> cases{
        {tmp.path(), "demo-db: cannot write " + tmp.path().toStdString() + ": it is not a regular file\n"},
        {report, "demo-db: " + report.toStdString() + " exists and is not a database: it is not replaced\n"},
    };
    // Opening a FIFO normally waits for a process at the other end. A command that opened it
    // before checking its kind could hang here instead of failing.
    if (hasFifo)
        cases.push_back({fifo, "demo-db: cannot write " + fifo.toStdString() + ": it is not a regular file\n"});
    for (const auto& c : cases) {
        // Both runs must give the same code and message, so --force may not weaken the check.
        for (const bool force : {false, true}) {
            SCOPED_TRACE(c.target.toStdString() + (force ? " --force" : ""));
            QStringList args{c.target, QStringLiteral("--quarters"), QStringLiteral("5")};
            if (force)
                args << QStringLiteral("--force");
            const CommandRun r = run(args);
            EXPECT_EQ(r.code, 2);
            EXPECT_EQ(r.err, c.message);
        }
    }
    // Read again after all the runs, four or six of them, to show that none changed a byte.
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "%PDF-1.4 a report, not a database\n");
    // QDir lists a FIFO only with the System flag. The exact list also shows that no temporary
    // file was left beside the targets.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              hasFifo ? (QStringList{QStringLiteral("fifo"), QStringLiteral("report.pdf")})
                      : (QStringList{QStringLiteral("report.pdf")}));

    const QString empty = tmp.file(QStringLiteral("empty.db"));
    // The temporary QFile creates the file and closes it at the end of the statement, leaving it
    // with zero bytes.
    QFile(empty).open(QIODevice::WriteOnly);
    EXPECT_EQ(run({empty, QStringLiteral("--quarters"), QStringLiteral("5"), QStringLiteral("--force")}).code, 0);
}

#ifndef Q_OS_WIN
// A file-size limit stops the write as a full disk would. The limit is this process's own,
// for the moment of one command; the signal it would send is ignored as r14 ignores it.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Must come before the limit: by default SIGXFSZ ends the process, and with it ignored the
        // write fails with an error the command can report.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        // Only the soft limit is lowered. The hard limit stays as it was, so a process without
        // privileges can raise the soft one again in the destructor.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        // Undone in reverse, so the signal gets its old handling back only once the limit is
        // lifted.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    // The limits and the signal handling found at construction, kept for the destructor to put
    // back.
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

#endif

TEST(DemoDbCommand, AForcedRebuildThatFailsKeepsTheOldDatabase)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows has no per-process file-size limit (RLIMIT_FSIZE) to stand for a full disk";
#else
    r14::test::TempDir tmp;
    const QString db = tmp.file(QStringLiteral("demo.db"));
    ASSERT_EQ(run({db, QStringLiteral("--quarters"), QStringLiteral("10")}).code, 0);
    QFile file(db);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // Closed before the rebuild and opened again by name afterwards, so the second read sees
    // whatever file then stands at that path.
    file.close();

    CommandRun failed;
    {
        // 64 * 1024 is 65536 bytes. The rebuild asks for 2000 quarters instead of 10 so that it
        // outgrows this. The block lifts the limit before the checks below run.
        const FileSizeLimit limit(64 * 1024);
        failed = run({db, QStringLiteral("--quarters"), QStringLiteral("2000"), QStringLiteral("--force")});
    }
    EXPECT_EQ(failed.code, 3) << "a file error";
    // SQLite stops at the write that fell short, before the system said why: its own reason
    // ("database or disk is full", or "disk I/O error" where the limit cut a page) follows.
    EXPECT_EQ(failed.err.rfind("demo-db: cannot write " + db.toStdString() + ": ", 0), 0u) << failed.err;
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before) << "the old database is untouched";
    // Hidden files are listed too, so a leftover whose name starts with a dot would also fail the
    // test.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("demo.db")})
        << "no half-built database is left";
#endif
}

} // namespace
