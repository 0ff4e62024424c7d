// The progress of `r14 pdf` as its user sees it: on a terminal (a pseudo-terminal made by
// script(1)), in a log when asked for, and not at all otherwise.

#include "r14_cli_fixture.h"

#include "hostdb/demo_database.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace r14::test;

namespace {

class R14ProgressTest : public R14CliTest
{
protected:
    // A demo report of some hundreds of pages.
    QStringList demoReportArgs()
    {
        const QString db = dir.file(QStringLiteral("demo.db"));
        const CliRun made = r14({QStringLiteral("demo-db"), db, QStringLiteral("--quarters"), QStringLiteral("10000")});
        EXPECT_EQ(made.exitCode, 0) << qPrintable(made.err);
        return {QStringLiteral("pdf"), QStringLiteral("--db"), db, QStringLiteral("--line"), QStringLiteral("1"),
                QStringLiteral("--no-slaughter-filter"), QStringLiteral("--no-loading-filter"), QStringLiteral("-o"),
                dir.file(QStringLiteral("demo.pdf"))};
    }
    const QList<QPair<QString, QString>> demoEnv{
        {QStringLiteral("R14_ROLE_PASSWORD"), QString::fromLatin1(r14::hostdb::kDemoRolePassword)}};
};

struct Shown
{
    int page;
    int pageCount;
};

// The "writing page N of M" texts in the order they were shown.
QList<Shown> writingUpdates(const QString& text)
{
    QList<Shown> shown;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("r14 pdf: writing page (\\d+) of (\\d+), \\d+:\\d\\d elapsed")).globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        shown.append({m.captured(1).toInt(), m.captured(2).toInt()});
    }
    return shown;
}

TEST_F(R14ProgressTest, ATerminalSeesOneSteadyLineOfEveryPhase)
{
    R14_SKIP_WITHOUT_SHELL();
    const QStringList args = demoReportArgs();
    // script runs the command on a pseudo-terminal of its own and copies what it shows.
    const CliRun run = r14InShell(QStringLiteral("exec script -qefc \"$(printf '%q ' \"$@\")\" /dev/null"),
                                  args, demoEnv + QList<QPair<QString, QString>>{{QStringLiteral("SHELL"), QStringLiteral("/bin/bash")}});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err) << qPrintable(run.out);
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral(": (\\d+) pages")).match(run.out);
    ASSERT_TRUE(pages.hasMatch()) << qPrintable(run.out);
    const int pageCount = pages.captured(1).toInt();
    ASSERT_GE(pageCount, 200);

    EXPECT_TRUE(run.out.contains(QStringLiteral("r14 pdf: reading the data, 0:"))) << qPrintable(run.out.left(300));
    const QList<Shown> shown = writingUpdates(run.out);
    ASSERT_GE(shown.size(), 50) << "at least every whole per cent";
    for (qsizetype i = 1; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].pageCount, pageCount);
        EXPECT_GT(shown[i].page, shown[i - 1].page);
    }
    EXPECT_LE(shown.first().page, pageCount / 50) << "from the first pages on";
    EXPECT_EQ(shown.last().page, pageCount);
    // Redrawn in place: each update starts with a carriage return, and the line ends once,
    // before the command's own output.
    EXPECT_EQ(run.out.count(QStringLiteral("\rr14 pdf: writing page")), shown.size());
    EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("of %1, \\d+:\\d\\d elapsed *\\r?\\n.*demo.pdf: %1 pages").arg(pageCount))))
        << qPrintable(run.out.right(400));
}

TEST_F(R14ProgressTest, ALogGetsLinesOnlyWhenAsked)
{
    const QStringList args = demoReportArgs();
    const CliRun quiet = r14(args, demoEnv);
    const CliRun asked = r14(args + QStringList{QStringLiteral("--progress")}, demoEnv);
    ASSERT_EQ(quiet.exitCode, 0) << qPrintable(quiet.err);
    ASSERT_EQ(asked.exitCode, 0) << qPrintable(asked.err);
    EXPECT_EQ(quiet.err, QString());

    EXPECT_FALSE(asked.err.contains(QLatin1Char('\r')));
    const QStringList lines = asked.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("r14 pdf: reading the data, 0:"))) << qPrintable(asked.err);
    const QList<Shown> shown = writingUpdates(asked.err);
    ASSERT_GE(shown.size(), 10) << qPrintable(asked.err);
    EXPECT_LE(shown.size(), 12) << "a line at every tenth, not at every page";
    EXPECT_EQ(shown.last().page, shown.last().pageCount);
}

} // namespace
