// `r14` stopped by a signal in the middle of writing, as a user's Ctrl-C, a shutdown's SIGTERM,
// a closed terminal's SIGHUP or an out-of-memory killer's SIGKILL stop it: no partial file
// stays beside the target (nor the runtime folder r14 made for itself), the earlier file keeps
// its content, the process still dies of the signal (the shell's 130, 143, 129), and what a
// SIGKILL leaves behind is removed by the next write to the same target. A 100,000-quarter
// database makes each write last long enough to be caught in the middle.

#include "r14_cli_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#ifdef Q_OS_WIN
namespace {

TEST(R14Interrupted, AnInterruptRemovesThePartialFileAndTheProcessStillDiesOfIt)
{
    GTEST_SKIP() << "sends SIGINT, SIGTERM and SIGHUP, which Windows has not";
}

TEST(R14Interrupted, WhatAKilledWriterLeftIsRemovedByTheNextWriteToTheSameTarget)
{
    GTEST_SKIP() << "kills the writer with SIGKILL, which Windows has not";
}

TEST(R14Interrupted, ACoreDumpNeverHoldsThePasswords)
{
    GTEST_SKIP() << "Windows writes no core files";
}

} // namespace
#else

#include <csignal>

#include <sys/resource.h>

using r14::test::TempDir;

namespace {

QProcessEnvironment demoEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "R14_PASSWORD",
                             "R14_ROLE_PASSWORD", "R14_DRIVER"})
        env.remove(QString::fromLatin1(name));
    return env;
}

QStringList temporariesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".r14-*")}, QDir::Files | QDir::Hidden);
}

// The private runtime folders r14 makes for itself when the session has none.
QStringList runtimeFoldersIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("r14-runtime-*")}, QDir::Dirs | QDir::Hidden);
}

// Signals r14 cleans up after; others (SIGKILL, SIGQUIT) end it with no chance to.
bool isCleanedUpAfter(int signal)
{
    return signal == SIGINT || signal == SIGTERM || signal == SIGHUP;
}

class R14Interrupted : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_data = new TempDir;
        s_database = s_data->file(QStringLiteral("demo.db"));
        QProcess demo;
        demo.setProcessEnvironment(demoEnvironment());
        demo.start(QStringLiteral(R14_BIN),
                   {QStringLiteral("demo-db"), s_database, QStringLiteral("--quarters"), QStringLiteral("100000")});
        ASSERT_TRUE(demo.waitForFinished(300000));
        ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().constData();
    }
    static void TearDownTestSuite()
    {
        delete s_data;
        s_data = nullptr;
    }

    // The words of `command` writing `output`: the report commands over the whole database,
    // demo-db building a database as large.
    static QStringList commandArgs(const QString& command, const QString& output)
    {
        if (command == QLatin1String("demo-db"))
            return {command, output, QStringLiteral("--quarters"), QStringLiteral("100000"), QStringLiteral("--force")};
        return {command,
                QStringLiteral("--db"),
                s_database,
                QStringLiteral("--line"),
                QStringLiteral("1"),
                QStringLiteral("--no-slaughter-filter"),
                QStringLiteral("--no-loading-filter"),
                QStringLiteral("-o"),
                output};
    }

    struct Interrupted
    {
        bool caughtWriting = false;
        QStringList temporariesAfter;
        QStringList runtimeFoldersAfter; // in the run's temporary folder
        QProcess::ExitStatus status = QProcess::NormalExit;
        int exitCode = -1;
    };

    // Runs the command and sends `signal` once its temporary file is there (a new one beside
    // those already in the folder). The process is
    // held still (SIGSTOP) between seeing the file and the signal, so the signal finds it
    // writing.
    Interrupted interruptWhileWriting(const QStringList& args, int signal)
    {
        Interrupted result;
        const QStringList before = temporariesIn(dir.path());
        const auto writing = [&] {
            for (const QString& name : temporariesIn(dir.path()))
                if (!before.contains(name))
                    return true;
            return false;
        };
        // The run's temporary folder is the test's own, to see what r14 leaves in it. A run
        // that cannot clean up after the signal is given a runtime folder, as a login session
        // would, so that it makes none of its own to leave behind.
        const QString tempFolder = dir.file(QStringLiteral("tmp"));
        const QString runtimeFolder = dir.file(QStringLiteral("runtime"));
        QDir().mkpath(tempFolder);
        QDir().mkpath(runtimeFolder);
        QFile::setPermissions(runtimeFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = demoEnvironment();
        env.insert(QStringLiteral("TMPDIR"), tempFolder);
        if (!isCleanedUpAfter(signal))
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
        QProcess process;
        process.setProcessEnvironment(env);
        // A signal that dumps core writes it into the scratch folder, whatever the limit the
        // tests were started with.
        process.setWorkingDirectory(dir.path());
        process.setChildProcessModifier([] {
            const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
            ::setrlimit(RLIMIT_CORE, &unlimited);
            // Started as from an interactive shell, whatever started the tests: a background
            // job's shell leaves SIGINT ignored, and r14 keeps a signal ignored that it was
            // started with.
            for (const int s : {SIGINT, SIGTERM, SIGHUP})
                ::signal(s, SIG_DFL);
        });
        process.start(QStringLiteral(R14_BIN), args);
        EXPECT_TRUE(process.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (process.state() == QProcess::Running && waited.elapsed() < 120000) {
            if (writing()) {
                ::kill(pid_t(process.processId()), SIGSTOP);
                result.caughtWriting = writing();
                ::kill(pid_t(process.processId()), signal);
                ::kill(pid_t(process.processId()), SIGCONT);
                break;
            }
            QThread::msleep(2);
        }
        EXPECT_TRUE(process.waitForFinished(120000));
        result.status = process.exitStatus();
        result.exitCode = process.exitCode();
        result.temporariesAfter = temporariesIn(dir.path());
        result.runtimeFoldersAfter = runtimeFoldersIn(tempFolder);
        return result;
    }

    static TempDir* s_data;
    static QString s_database;
    TempDir dir;
    const QByteArray earlier = QByteArrayLiteral("the earlier file, which must survive\n");
};

TempDir* R14Interrupted::s_data = nullptr;
QString R14Interrupted::s_database;

TEST_F(R14Interrupted, AnInterruptRemovesThePartialFileAndTheProcessStillDiesOfIt)
{
    const QString target = dir.file(QStringLiteral("output"));
    for (const QString& command :
         {QStringLiteral("pdf"), QStringLiteral("csv"), QStringLiteral("xlsx"), QStringLiteral("demo-db")}) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(qPrintable(QStringLiteral("%1, signal %2").arg(command).arg(signal)));
            writeFileContent(target, command == QLatin1String("demo-db") ? QByteArray() : earlier);
            const Interrupted run = interruptWhileWriting(commandArgs(command, target), signal);
            ASSERT_TRUE(run.caughtWriting) << "the command ended before it could be interrupted";
            EXPECT_EQ(run.status, QProcess::CrashExit) << "died of the signal, as a shell reports 128 + " << signal;
            EXPECT_EQ(run.exitCode, signal);
            EXPECT_TRUE(run.temporariesAfter.isEmpty()) << qPrintable(run.temporariesAfter.join(QLatin1Char(' ')));
            EXPECT_TRUE(run.runtimeFoldersAfter.isEmpty())
                << "the run's own runtime folder is left: " << qPrintable(run.runtimeFoldersAfter.join(QLatin1Char(' ')));
            EXPECT_EQ(fileContent(target), command == QLatin1String("demo-db") ? QByteArray() : earlier);
        }
    }
}

TEST_F(R14Interrupted, WhatAKilledWriterLeftIsRemovedByTheNextWriteToTheSameTarget)
{
    const QString target = dir.file(QStringLiteral("output"));
    const QString otherTarget = dir.file(QStringLiteral("other"));
    for (const QString& command : {QStringLiteral("pdf"), QStringLiteral("demo-db")}) {
        SCOPED_TRACE(qPrintable(command));
        writeFileContent(target, QByteArray());
        // A killed writer of the target, and one of another target whose file must stay.
        const Interrupted killed = interruptWhileWriting(commandArgs(command, target), SIGKILL);
        ASSERT_TRUE(killed.caughtWriting);
        ASSERT_EQ(killed.temporariesAfter.size(), 1) << "SIGKILL leaves no chance to clean up";
        const Interrupted other = interruptWhileWriting(commandArgs(command, otherTarget), SIGKILL);
        ASSERT_EQ(other.temporariesAfter.size(), 2);

        QStringList args = commandArgs(command, target);
        if (command == QLatin1String("demo-db"))
            args[3] = QStringLiteral("10"); // a small database is rebuilt as well
        QProcess again;
        again.setProcessEnvironment(demoEnvironment());
        again.start(QStringLiteral(R14_BIN), args);
        ASSERT_TRUE(again.waitForFinished(120000));
        EXPECT_EQ(again.exitCode(), 0) << again.readAllStandardError().constData();
        const QStringList left = temporariesIn(dir.path());
        ASSERT_EQ(left.size(), 1) << qPrintable(left.join(QLatin1Char(' ')));
        EXPECT_TRUE(other.temporariesAfter.contains(left.first()))
            << "the other target's is not this write's to remove";
        QFile::remove(dir.file(left.first()));
    }
}

// The passwords of a run (the demo user's in the settings text, the role's in its statement)
// must not reach a core file: SIGQUIT in the middle of a report dumps none of r14, while the
// same signal does dump a program that holds no secret.
TEST_F(R14Interrupted, ACoreDumpNeverHoldsThePasswords)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer turns core dumps off itself (disable_coredump)";
#endif
    QProcess control;
    control.setWorkingDirectory(dir.path());
    control.setChildProcessModifier([] {
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        ::setrlimit(RLIMIT_CORE, &unlimited);
        ::raise(SIGQUIT);
    });
    control.start(QStringLiteral("/bin/true"), {});
    control.waitForFinished();
    const QStringList cores = QDir(dir.path()).entryList({QStringLiteral("core*")}, QDir::Files);
    if (cores.isEmpty())
        GTEST_SKIP() << "this machine writes no core file into the working directory (kernel.core_pattern)";
    for (const QString& core : cores)
        QFile::remove(dir.file(core));

    const QString target = dir.file(QStringLiteral("output"));
    const Interrupted run = interruptWhileWriting(commandArgs(QStringLiteral("pdf"), target), SIGQUIT);
    ASSERT_TRUE(run.caughtWriting);
    EXPECT_EQ(run.status, QProcess::CrashExit);
    const QByteArray role = QByteArrayLiteral("R14DEMOROLEPASSWORD0000000000");
    const QByteArray settings = QByteArrayLiteral("PASSWORD=demo");
    for (const QString& core : QDir(dir.path()).entryList({QStringLiteral("core*")}, QDir::Files)) {
        const QByteArray content = fileContent(dir.file(core));
        QFile::remove(dir.file(core));
        for (const QByteArray& secret : {role, settings}) {
            const QString text = QString::fromLatin1(secret);
            const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
            EXPECT_FALSE(content.contains(secret)) << qPrintable(core) << " holds " << secret.constData();
            EXPECT_FALSE(content.contains(utf16)) << qPrintable(core) << " holds " << secret.constData() << " (UTF-16)";
        }
        ADD_FAILURE() << "r14 left a core file: " << qPrintable(core);
    }
}

} // namespace
#endif
