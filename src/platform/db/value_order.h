#pragma once
// The order in which the library sorts the values of one column: the embedded database's own
// for the values it stores, so that a result sorted in memory comes out as an ORDER BY would
// give it. Numbers by value (an integer beside a double compared exactly, NaN before every
// other number), then date-times, dates and times, each kind by value (the database keeps
// them as year-first text, which sorts the same), then texts by code point (the database
// compares their UTF-8 bytes, which is the same order; UTF-16 code units are not where a
// character beyond U+FFFF meets one from U+E000 up), then byte arrays, then anything else by
// type and text. A total order: every two values compare, and consistently. The one place
// where it parts from the database is a column that mixes dates with other texts (there all
// are texts): the dates come first here.
//
// NULL is not placed here: where NULLs go is the caller's choice (SortKey).

#include <QStringView>
#include <QVariant>

namespace r14::db {

// < 0, 0 or > 0 as `a` sorts before, with or after `b`; neither may be NULL.
int compareValues(const QVariant& a, const QVariant& b);

int compareCodePoints(QStringView a, QStringView b);

// An integer against a double, exactly (no rounding of either to the other's type); two
// doubles, NaN first.
int compareIntegerToDouble(qint64 integer, double number);
int compareDoubles(double x, double y);

} // namespace r14::db
