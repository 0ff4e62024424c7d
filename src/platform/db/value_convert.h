#pragma once
// Conversions of single values between what the drivers hand over and what the library reads.

#include "platform/db/field_type.h"
#include "platform/db/sqlite_glue.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QVariant>

#include <optional>

class QSqlField;

namespace r14::db {

// A raw driver value as the field type delivers it. Unknown keeps the value's own kind, except
// that a text in the date storage shape becomes a QDateTime (expressions such as SYSDATE or
// MAX(date) lose their declared type in SQLite). NULL gives a null QVariant of the type.
QVariant deliverValue(const QVariant& raw, FieldType type);

// A real as a whole number of the delivered kind, rounded half away from zero; beyond the
// kind's range (SQLite keeps 1e999 as infinity, in any column) it is held at the range's end.
qint64 roundedInteger(double value);
int roundedSmallInt(double value);

// Coerces a value to a field type (used when a program sets a field); throws DbError when the
// value cannot be converted.
QVariant coerceValue(const QVariant& value, FieldType type);

// Plain text of a value: NULL -> "", numbers as Oracle writes them, dates in storage shape.
QString valueText(const QVariant& value);

// A date-time from a QDateTime, QDate, storage text or "dd/mm/yyyy[ hh:mi:ss]" text;
// invalid for NULL and for anything else.
QDateTime toDateTime(const QVariant& value);

// What a reader of many rows keeps for one column: the delivered value of each raw text seen
// (keyed by its bytes as the database stores them), the column's delivered NULL, and every
// delivered text once, so equal texts of the column share one buffer.
struct ColumnMemo
{
    FieldType fieldType = FieldType::Unknown; // the statement's own type of the column
    FieldType asType = FieldType::Unknown;    // the reader's type, applied after; Unknown: none
    QHash<QByteArray, QVariant> byRawText;
    QSet<QString> texts;
    QVariant null;
    bool nullKnown = false;
    // The last whole number delivered as another type (a code read as text), and what it gave:
    // such a column repeats its few codes row after row.
    std::optional<qint64> lastInteger;
    QVariant lastIntegerValue;

    // deliverValue() to fieldType, then to asType; a text comes back sharing the buffer of an
    // equal text delivered before.
    QVariant deliver(const QVariant& raw);
};

// The source kind of a column as a Qt driver other than SQLite describes it.
ColumnKind columnKindFromQtField(const QSqlField& field);

} // namespace r14::db
