// A scheduled run as IT writes it: the host's settings file, a slaughter day named by a word
// and an output name made from the run's values.

#include "r14_cli_fixture.h"

#include "support/owner_only.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace r14::test;

namespace {

class R14HostSettingsTest : public R14CliTest
{
protected:
    // One quarter slaughtered on each of these days.
    void addQuartersSlaughteredOn(const QList<QDate>& days)
    {
        // Numbers the pieces from 1 in the order of the days, so pieces added by one call never
        // share a sequence. A second call in the same test would start again at 1.
        int sequence = 0;
        for (const QDate& day : days) {
            Piece piece;
            piece.slaughterDate = day;
            piece.sequence = ++sequence;
            fixture->addPiece(piece);
        }
    }
    QString writeSettings(const QByteArray& text)
    {
        // The name is fixed, so a second call in the same test replaces the first settings file.
        const QString path = dir.file(QStringLiteral("host-settings.txt"));
        writeFileContent(path, text);
        return path;
    }
};

TEST_F(R14HostSettingsTest, ATimerLineRunsOnTheHostsSettingsWithTheDeploymentsDriver)
{
    // The program resolves "yesterday" against the clock, so the data must be placed relative to
    // the current date too.
    const QDate today = QDate::currentDate();
    // Only the first of these days may be selected; today and the day 40 days back show that the
    // filter excludes both later and earlier quarters.
    addQuartersSlaughteredOn({today.addDays(-1), today, today.addDays(-40)});
    // SERVER NAME carries the path of the test's database file, in the file system's encoding. No
    // line names a driver, so that has to come from elsewhere.
    const QString settings = writeSettings(
        "SERVER NAME=" + QFile::encodeName(database) + "\r\nUSER NAME=DEMO\r\nPASSWORD=demo\r\nDEFAULT COMPANY=1\r\n");
    const QString config = dir.file(QStringLiteral("r14quartos.conf"));
    writeFileContent(config, "driver = sqlite\nrole_password = R14TESTROLEPASSWORD\n");
    ASSERT_TRUE(r14::test::makeOwnerOnly(config));
    // The output has a folder of its own, so that counting its files below is not disturbed by the
    // settings and configuration files.
    const QString archive = dir.file(QStringLiteral("arquivo"));
    ASSERT_TRUE(QDir().mkpath(archive));

    const struct {
        const char* why;
        // The second case blanks R14_DRIVER and points R14_CONFIG at the file above, leaving that
        // file to supply the driver.
        QList<QPair<QString, QString>> env;
        int exitCode;
    } cases[] = {
        {"driver from the environment", {}, 0},
        {"driver from the deployment file", {{QStringLiteral("R14_DRIVER"), QString()}, {QStringLiteral("R14_CONFIG"), config}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const CliRun run = r14({QStringLiteral("csv"), QStringLiteral("--settings"), settings, QStringLiteral("--slaughter"),
                                QStringLiteral("yesterday"), QStringLiteral("--no-loading-filter"), QStringLiteral("-o"),
                                archive + QStringLiteral("/R14-{line}-{from}-{to}.csv")},
                               c.env);
        ASSERT_EQ(run.exitCode, c.exitCode) << qPrintable(run.err);
        const QString day = today.addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
        // A single day is both ends of the range, so %2 stands twice and one arg call fills both.
        // If yesterday is 2026-12-09, the name ends in -2026-12-09-2026-12-09.csv.
        const QString expected = archive + QStringLiteral("/R14-%1-%2-%2.csv").arg(kLine).arg(day);
        EXPECT_TRUE(run.out.contains(expected + QStringLiteral(": 1 rows"))) << qPrintable(run.out);
        EXPECT_EQ(readCsv(expected).size(), 2) << "the heading and yesterday's quarter";
        EXPECT_EQ(QDir(archive).entryList(QDir::Files).size(), 1);
        // Removed so that the next case has to write the file itself and cannot pass on this one's
        // output.
        QFile::remove(expected);
    }
}

// The settings file names no driver: without a deployment setting the host's Oracle is meant,
// never the embedded database it might happen to name.
TEST_F(R14HostSettingsTest, SettingsWithoutADeploymentDriverGoToOracleAndBadFilesAreRefused)
{
    addQuartersSlaughteredOn({QDate::currentDate()});
    // The settings point at a database file that really exists, so a run that wrongly fell back to
    // the embedded driver would not fail for want of a file.
    const QString settings = writeSettings("SERVER NAME=" + QFile::encodeName(database) + "\r\nUSER NAME=DEMO\r\nPASSWORD=demo\r\n");
    const QString out = dir.file(QStringLiteral("x.pdf"));
    const struct {
        const char* why;
        QStringList args;
        QList<QPair<QString, QString>> env;
        // 3 is the failed connection; 2 is a command line or settings file refused.
        int exitCode;
        QString message;
    } cases[] = {
        {"no driver configured", {QStringLiteral("pdf"), QStringLiteral("--settings"), settings, QStringLiteral("-o"), out},
         {{QStringLiteral("R14_DRIVER"), QString()}, {QStringLiteral("R14_CONFIG"), QString()}}, 3, QStringLiteral("Cannot connect")},
        {"missing settings file", {QStringLiteral("pdf"), QStringLiteral("--settings"), dir.file(QStringLiteral("none.txt")), QStringLiteral("-o"), out},
         {}, 2, QStringLiteral("cannot read")},
        {"both --db and --settings", {QStringLiteral("pdf"), QStringLiteral("--settings"), settings, QStringLiteral("--db"), database, QStringLiteral("-o"), out},
         {}, 2, QStringLiteral("either --db FILE or --settings FILE")},
        {"output is the database the settings name", {QStringLiteral("csv"), QStringLiteral("--settings"), settings, QStringLiteral("--slaughter"), QStringLiteral("today"), QStringLiteral("--no-loading-filter"), QStringLiteral("-o"), database},
         {}, 2, QStringLiteral("is the database")},
        {"a pattern that leaves its folder", {QStringLiteral("csv"), QStringLiteral("--settings"), settings, QStringLiteral("--slaughter"), QStringLiteral("today"), QStringLiteral("--no-loading-filter"), QStringLiteral("-o"), dir.file(QStringLiteral("{line}/x.csv"))},
         {}, 2, QStringLiteral("only stand in the file name")},
    };
    // Taken after the quarter is added, since one case names the database itself as the output and
    // must leave it byte for byte the same.
    const QByteArray before = fileContent(database);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const CliRun run = r14(c.args, c.env);
        EXPECT_EQ(run.exitCode, c.exitCode) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(c.message)) << qPrintable(run.err);
        if (c.exitCode == 3) {
            // The search is case-sensitive, so the user name DEMO may appear in the message while
            // the password demo may not.
            EXPECT_FALSE(run.err.contains(QStringLiteral("demo"))) << "no password in a message";
        }
    }
    // Checked once after the loop, as the cases that name this PDF must all end without creating
    // it.
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(fileContent(database), before);
}

} // namespace
