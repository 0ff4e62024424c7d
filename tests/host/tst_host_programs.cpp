// Host programs that link Qt Widgets only, as a host does, run as separate processes through
// the library's lifecycle: whatever the library meets, the host process must end normally.

#include "hostdb/demo_database.h"
#include "hostdb/host_fixture.h"
#include "support/latin1_locale.h"
#include "support/temp_dir.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Holds what one finished host process left behind. run() fills it by brace initialisation in
// declaration order, so swapping out and err here would swap the two streams without a compile
// error.
struct HostRun
{
    int exitCode = -1;
    bool crashed = false;
    QString out;
    QString err;
};

class HostPrograms : public ::testing::Test
{
protected:
    // Builds the database file the host programs open. The fixture is a local, so it is destroyed
    // before a test starts its host process.
    void SetUp() override
    {
        r14::hostdb::HostFixture fixture(database);
        if (!latin1Password.isEmpty())
            fixture.addUser(QStringLiteral("DEMO"), latin1Password);
    }

    // `embedded`: the embedded driver with the demo role password, else the default driver
    // (Oracle, whose Qt plugin this machine lacks, so every connect fails).
    HostRun run(const QString& scenario, bool embedded,
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
    {
        // Settings from the developer's own shell must not reach the host, or the default driver
        // cases would run with another driver. The removal comes before the inserts below, which
        // set two of the same names again.
        env.remove(QStringLiteral("R14_CONFIG"));
        env.remove(QStringLiteral("R14_DRIVER"));
        env.remove(QStringLiteral("R14_ROLE_PASSWORD"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (embedded) {
            env.insert(QStringLiteral("R14_DRIVER"), QStringLiteral("sqlite"));
            env.insert(QStringLiteral("R14_ROLE_PASSWORD"), QString::fromLatin1(r14::hostdb::kDemoRolePassword));
        }
        QProcess host;
        host.setProcessEnvironment(env);
        QStringList args{scenario};
        if (embedded)
            args << database;
        host.start(QStringLiteral(R14_HOST_PROGRAM), args);
        // A false result means that the process did not start or ran longer than two minutes.
        // EXPECT is used because ASSERT macros cannot return from a function that has a result.
        EXPECT_TRUE(host.waitForFinished(120000)) << qPrintable(scenario);
        // The exit code means something only after a normal exit, so the crash is reported
        // separately.
        return {host.exitCode(), host.exitStatus() == QProcess::CrashExit,
                QString::fromUtf8(host.readAllStandardOutput()), QString::fromUtf8(host.readAllStandardError())};
    }

    // Must stay declared before database, whose initialiser calls dir.file().
    r14::test::TempDir dir;
    QString database = dir.file(QStringLiteral("host.db"));
    QString latin1Password;
};

TEST_F(HostPrograms, EveryLifecycleEndsTheHostNormally)
{
    // Each expected text must occur somewhere in standard output; their order is not checked.
    const struct { const char* scenario; bool embedded; QStringList expected; } cases[] = {
        {"sample", false, {"r14quartos: Cannot connect"}},
        {"sample", true, {"connected"}},
        {"company-first", false, {"r14quartos: "}},
        {"modeless-then-connect-fails", true, {"visible windows: 1", "r14quartos: Cannot connect"}},
        {"application-deleted-before-unload", true, {"visible windows: 1"}},
        {"application-deleted-no-unload", true, {"visible windows: 1"}},
        {"core-application-only", false,
         {"r14quartos: the library failed to load: the library needs a QApplication"}},
        {"three-cycles", true, {"cycle 1 connected", "cycle 2 connected", "cycle 3 connected"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scenario) + (c.embedded ? " (embedded)" : " (default driver)"));
        const HostRun host = run(QString::fromLatin1(c.scenario), c.embedded);
        EXPECT_FALSE(host.crashed) << qPrintable(host.out) << qPrintable(host.err);
        EXPECT_EQ(host.exitCode, 0) << qPrintable(host.out) << qPrintable(host.err);
        for (const QString& text : c.expected)
            EXPECT_TRUE(host.out.contains(text)) << qPrintable(text) << " not in:\n" << qPrintable(host.out);
        // An exit code of 0 alone would also pass for a host that stopped early, so its last
        // output line is checked too.
        EXPECT_TRUE(host.out.endsWith("host done\n")) << qPrintable(host.out);
    }
}

class Latin1HostProgram : public HostPrograms
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp, which reads it. In Latin-1 ç and ã take one byte each, in
        // UTF-8 two, so decoding with the wrong one yields a different password.
        latin1Password = QStringLiteral("senhaçã");
        HostPrograms::SetUp();
    }
};

TEST_F(Latin1HostProgram, ReadsTheSettingsTextInTheLocaleEncoding)
{
    if (!r14::test::makeLatin1Locale(dir.path()))
        GTEST_SKIP() << "localedef or the pt_BR locale sources are missing (Debian package locales)";
    const HostRun host = run(QStringLiteral("latin1-password"), true, r14::test::latin1Environment(dir.path()));
    EXPECT_EQ(host.exitCode, 0) << qPrintable(host.out) << qPrintable(host.err);
    EXPECT_TRUE(host.out.contains("connected\n")) << qPrintable(host.out);
    // ORA-01017 is Oracle's error for an invalid user name or password.
    EXPECT_FALSE(host.out.contains("ORA-01017")) << qPrintable(host.out);
}

} // namespace
