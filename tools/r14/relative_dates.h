#pragma once
// Slaughter-date ranges named by a word, for scheduled runs (a timer's command line stays the
// same every day). Each day is a whole calendar day of the machine's local time (TZ), as the
// report's slaughter-date filter compares days:
//   today       today .. today
//   yesterday   the day before today, both ends
//   month       the 1st of this month .. today
//   last-month  the 1st .. the last day of the month before
// `today` is taken once, when the command starts, so a run across midnight keeps its range.

#include <QDate>
#include <QString>

#include <optional>
#include <utility>

namespace r14::tool {

using DateRange = std::pair<QDate, QDate>;

// The range `word` names, counted from `today`; nullopt for a word that names none.
std::optional<DateRange> relativeDateRange(const QString& word, const QDate& today);

// The words, for messages and --help: "today, yesterday, month, last-month".
const char* relativeDateWords();

} // namespace r14::tool
