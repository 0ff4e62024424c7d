#pragma once
// Kinds of values the data-access layer delivers, and the rules that turn the database's own
// column kinds into them.

#include <QMetaType>
#include <QString>

namespace r14::db {

// What a field delivers to the library. SmallInt stands for every integer narrower than
// 32 bits (8- and 16-bit rules both deliver it).
enum class FieldType { Unknown, String, Integer, SmallInt, Float, Date, DateTime, Time, Blob, Boolean };

// The column kind as the driver describes it, before the mapping rules.
// Bcd: exact decimal up to 18 digits (NUMBER(p,s) with a small precision);
// FmtBcd: large exact decimal (NUMBER(p,s) with a fractional part or over 18 digits, or NUMBER
// without precision); DateTime: DATE/TIMESTAMP columns.
enum class SourceKind { Unknown, String, Integer, Float, Bcd, FmtBcd, DateTime, Blob };

// A column of kind `source` whose precision lies in [minPrecision, maxPrecision] and whose
// scale lies in [minScale, maxScale] is delivered as `target`. A range of -1..-1 matches any.
struct MapRule
{
    SourceKind source = SourceKind::Unknown;
    int minPrecision = -1;
    int maxPrecision = -1;
    int minScale = -1;
    int maxScale = -1;
    FieldType target = FieldType::Unknown;

    bool matches(SourceKind kind, int precision, int scale) const;
};

// The kind a column keeps when no rule matches it.
FieldType defaultFieldType(SourceKind kind, int precision, int scale);

// The Qt type a value of this field type is carried in.
QMetaType metaTypeOf(FieldType type);

// The field type a value of this Qt type belongs to (Unknown for anything else).
FieldType fieldTypeOf(QMetaType type);

QString fieldTypeName(FieldType type);

} // namespace r14::db
