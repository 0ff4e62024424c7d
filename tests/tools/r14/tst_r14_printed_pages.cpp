// The report of a demo database as `r14 pdf` writes it, read back page by page as its reader
// reads it (see printed_page_check.h). The databases are the generator's, so the pages hold
// what a plant's month holds: groups running over pages, totals of hundreds of thousands of
// kilograms, legends of every qualification.

#include "r14_cli_fixture.h"

#include "hostdb/demo_database.h"
#include "reports/shipping_quarters/printed_page_check.h"
#include "support/build_machine_tool.h"

#include <QRegularExpression>

namespace {

struct DemoCase
{
    int quarters;
    int seed;
};

class R14PrintedPages : public R14CliTest, public ::testing::WithParamInterface<DemoCase>
{
};

// Five thousand quarters of seed 7 put a group's last lines at the foot of a page again and
// again (a third of its pages began with totals under the next order's headings), and carry
// the legend under the grand total.
TEST_P(R14PrintedPages, EveryPageOfADemoReportReadsRight)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    const DemoCase c = GetParam();
    const QString db = dir.file(QStringLiteral("demo-%1.db").arg(c.quarters));
    const CliRun made = r14({QStringLiteral("demo-db"), db, QStringLiteral("--quarters"), QString::number(c.quarters),
                             QStringLiteral("--seed"), QString::number(c.seed)});
    ASSERT_EQ(made.exitCode, 0) << qPrintable(made.err);
    const QString pdf = dir.file(QStringLiteral("demo-%1.pdf").arg(c.quarters));
    const CliRun run = r14({QStringLiteral("pdf"), QStringLiteral("--db"), db, QStringLiteral("--line"), QStringLiteral("1"),
                            QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--no-slaughter-filter"),
                            QStringLiteral("--no-loading-filter"), QStringLiteral("-o"), pdf},
                           {{QStringLiteral("R14_ROLE_PASSWORD"), QString::fromLatin1(r14::hostdb::kDemoRolePassword)}});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);

    const r14::test::PrintedPageCheck check(pdf);
    EXPECT_GT(check.pages, c.quarters / 40);
    EXPECT_TRUE(check.faults.isEmpty()) << check.faults.size() << " faults:\n"
                                        << qPrintable(check.faults.mid(0, 20).join(QLatin1Char('\n')));
}

// A larger month (R14_PRINTED_PAGES_QUARTERS="40000", say) is read the same way on demand: a
// run of seconds per ten thousand quarters, too long for every build.
std::vector<DemoCase> demoCases()
{
    std::vector<DemoCase> cases{{5000, 7}};
    for (const QString& n : qEnvironmentVariable("R14_PRINTED_PAGES_QUARTERS").split(QLatin1Char(' '), Qt::SkipEmptyParts))
        cases.push_back({n.toInt(), 1});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Demo, R14PrintedPages, ::testing::ValuesIn(demoCases()),
                         [](const auto& info) { return QStringLiteral("q%1_seed%2").arg(info.param.quarters).arg(info.param.seed).toStdString(); });

} // namespace
