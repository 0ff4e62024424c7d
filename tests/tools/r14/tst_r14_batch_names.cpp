// The words of a scheduled run's slaughter dates and the output name made from its values.

#include "credentials.h"
#include "output_pattern.h"
#include "relative_dates.h"

#include <gtest/gtest.h>

using namespace r14::tool;

namespace {

// relativeDateRange is given today's date as an argument, so the table can fix it and no case
// depends on the clock. Both ends of a range are included, which is why a single day has from
// equal to to.
TEST(RelativeDates, EachWordNamesWholeDaysCountedFromToday)
{
    const struct {
        const char* word;
        QDate today;
        QDate from;
        QDate to;
    } cases[] = {
        {"today", {2027, 1, 4}, {2027, 1, 4}, {2027, 1, 4}},
        {"yesterday", {2027, 1, 4}, {2027, 1, 3}, {2027, 1, 3}},
        {"yesterday on the 1st: the last day of the month before", {2024, 3, 1}, {2024, 2, 29}, {2024, 2, 29}},
        {"yesterday on New Year's day", {2027, 1, 1}, {2026, 12, 31}, {2026, 12, 31}},
        {"month", {2027, 1, 4}, {2027, 1, 1}, {2027, 1, 4}},
        {"month on the 1st: that day alone", {2027, 2, 1}, {2027, 2, 1}, {2027, 2, 1}},
        {"last-month", {2027, 3, 31}, {2027, 2, 1}, {2027, 2, 28}},
        {"last-month in January: December of the year before", {2027, 1, 15}, {2026, 12, 1}, {2026, 12, 31}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        // Only the first word of a label is passed on: "last-month in January: December of the
        // year before" becomes "last-month". The rest shows up in the failure trace alone, so a
        // label must start with the word under test.
        const QString word = QString::fromLatin1(c.word).section(QLatin1Char(' '), 0, 0);
        const auto range = relativeDateRange(word, c.today);
        // This stops the test before an empty result is dereferenced below.
        ASSERT_TRUE(range);
        EXPECT_EQ(range->first, c.from);
        EXPECT_EQ(range->second, c.to);
    }
    // The words are matched in lower case as written, and a typed date is not one of them. Refusal
    // is an empty result, not an exception.
    for (const char* notAWord : {"Yesterday", "tomorrow", "04/01/2027", ""})
        EXPECT_FALSE(relativeDateRange(QString::fromLatin1(notAWord), QDate(2027, 1, 4))) << notAWord;
}

// Shared by both pattern tests, so a test that needs another value changes a copy.
const QMap<QString, QString> kValues{{QStringLiteral("line"), QStringLiteral("2")},
                                     {QStringLiteral("from"), QStringLiteral("2027-01-03")},
                                     {QStringLiteral("to"), QStringLiteral("2027-01-04")}};

TEST(OutputPattern, PlaceholdersInTheFileNameTakeTheRunsValues)
{
    // Doubled braces stand for literal ones: in "{{line}}-{line}.csv" the first part stays as
    // {line} and only the second becomes 2.
    const struct {
        const char* pattern;
        const char* name;
    } cases[] = {
        {"R14-{line}-{from}-{to}.pdf", "R14-2-2027-01-03-2027-01-04.pdf"},
        {"/srv/arquivo/R14-{line}.pdf", "/srv/arquivo/R14-2.pdf"},
        {"{{line}}-{line}.csv", "{line}-2.csv"},
        {"plain.pdf", "plain.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expandOutputPattern(QString::fromUtf8(c.pattern), kValues), QString::fromUtf8(c.name)) << c.pattern;
}

TEST(OutputPattern, NoValueOrPlaceholderCanMoveTheFileOutOfItsFolder)
{
    const struct {
        const char* why;
        QString pattern;
        QString hostileValue;   // given to {from}; empty keeps the plain values
    } cases[] = {
        {"a slash in a value", QStringLiteral("out/R14-{from}.pdf"), QStringLiteral("../../etc/x")},
        {"a value that is ..", QStringLiteral("out/{from}"), QStringLiteral("..")},
        {"a value that is .", QStringLiteral("out/{from}"), QStringLiteral(".")},
        {"an empty value", QStringLiteral("out/{from}"), QStringLiteral("")},
        {"a backslash in a value", QStringLiteral("out/R14-{from}.pdf"), QStringLiteral("a\\b")},
        {"a placeholder in the folder", QStringLiteral("out-{line}/R14.pdf"), {}},
        {"an unknown placeholder", QStringLiteral("R14-{user}.pdf"), {}},
        {"an unclosed placeholder", QStringLiteral("R14-{line.pdf"), {}},
        {"a lone closing brace", QStringLiteral("R14-line}.pdf"), {}},
    };
    // Every case must throw, whether the fault lies in the value or in the pattern itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QMap<QString, QString> values = kValues;
        // The test is for null, not for empty: a case given {} keeps the plain values, while a
        // string literal without characters is not null and does replace the value of from.
        if (!c.hostileValue.isNull())
            values[QStringLiteral("from")] = c.hostileValue;
        EXPECT_THROW(expandOutputPattern(c.pattern, values), UsageError);
    }
}

} // namespace
