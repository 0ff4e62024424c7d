// Totals kept exact: weights of three decimals add up to the decimal total the figures make,
// never to the double next to it (0.1 ten times is 1, not 0.9999999999999999), in a report's
// sums and counts as in any other total.

#include "report_test_support.h"

#include "platform/report/calc_set.h"
#include "platform/report/decimal_sum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace r14::report;
using namespace r14::report::test;

namespace {

TEST(DecimalSum, AddsDecimalFiguresToTheirExactTotal)
{
    const struct
    {
        const char* why;
        std::vector<double> values;
        double total;
    } cases[] = {
        {"tenths that doubles add to 0.9999999999999999", std::vector<double>(10, 0.1), 1.0},
        {"a month's weights", {100.1, 99.7, 0.7, 0.2, 0.1, 1234.3, 98.6, 60.3}, 1594.0},
        {"a correction that cancels a weight", {3160.7, 0.1, -3160.8}, 0.0},
        {"grams", {0.001, 0.002, 0.004}, 0.007},
        {"nothing", {}, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        DecimalSum sum;
        for (const double v : c.values)
            sum.add(v);
        EXPECT_EQ(sum.value(), c.total);
        sum.clear();
        EXPECT_EQ(sum.value(), 0.0);
    }
}

TEST(DecimalSum, AValueTooLargeForMillionthsIsStillAdded)
{
    DecimalSum sum;
    sum.add(1e300);
    sum.add(0.5);
    EXPECT_EQ(sum.value(), 1e300);
    DecimalSum infinite;
    infinite.add(std::numeric_limits<double>::infinity());
    infinite.add(1);
    EXPECT_TRUE(std::isinf(infinite.value()));
}

// The report engine's totals, as the footers print them and the spreadsheet keeps them.
TEST(CalcSet, GroupAndGrandSumsAreExactDecimals)
{
    MemoryPipeline data{{"G", "V"}};
    Report report;
    report.setPipeline(&data);
    report.addGroup(QStringLiteral("g"), QStringLiteral("G"));
    const DbCalc* groupSum = addCalc(report.groups().front()->footer(), "gSum", "V", CalcKind::Sum, "g", 0);
    const DbCalc* grandSum = addCalc(report.summary(), "sum", "V", CalcKind::Sum, {}, 0);
    const DbCalc* grandCount = addCalc(report.summary(), "count", "V", CalcKind::Count, {}, 40);
    for (int i = 0; i < 10; ++i)
        data.addRow({QStringLiteral("A"), 0.1});
    data.addRow({QStringLiteral("B"), 3160.7});
    data.addRow({QStringLiteral("B"), 0.1});

    CalcSet calcs;
    calcs.collect(report);
    for (int row = 0; row < 10; ++row)
        calcs.accumulate(&data, row);
    EXPECT_EQ(calcs.value(groupSum).toDouble(), 1.0);
    calcs.resetGroupLevel(0);
    for (int row = 10; row < 12; ++row)
        calcs.accumulate(&data, row);
    EXPECT_EQ(calcs.value(groupSum).toDouble(), 3160.8);
    EXPECT_EQ(calcs.value(grandSum).toDouble(), 3161.8);
    EXPECT_EQ(calcs.value(grandCount), QVariant(qlonglong(12)));
}

} // namespace
