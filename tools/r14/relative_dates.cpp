/*
 * Turns a word into a pair of days by calendar arithmetic on the date passed in, without reading
 * the clock.
 */
#include "relative_dates.h"

namespace r14::tool {

std::optional<DateRange> relativeDateRange(const QString& word, const QDate& today)
{
    const QDate firstOfMonth(today.year(), today.month(), 1);
    if (word == QLatin1String("today"))
        return DateRange{today, today};
    if (word == QLatin1String("yesterday"))
        return DateRange{today.addDays(-1), today.addDays(-1)};
    if (word == QLatin1String("month"))
        return DateRange{firstOfMonth, today};
    // For 15 March 2024 this is 1 February to 29 February, the day before 1 March.
    if (word == QLatin1String("last-month"))
        return DateRange{firstOfMonth.addMonths(-1), firstOfMonth.addDays(-1)};
    return std::nullopt;
}

const char* relativeDateWords()
{
    return "today, yesterday, month, last-month";
}

} // namespace r14::tool
