/*
 * Translates between three views of a column's type: the kind the database reports, the field type
 * delivered to callers, and the Qt type that holds the values. Map rules are tested against the
 * first, with defaultFieldType() giving the plain mapping from kind to field type. metaTypeOf()
 * and fieldTypeOf() link field types and Qt types, and going from a field type to its Qt type and
 * back gives the same field type.
 */
#include "platform/db/field_type.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace r14::db {

namespace {
// Both ends are inclusive and a negative bound is open: with lo -1 and hi 9, the value 9 passes
// and 10 does not.
bool inRange(int value, int lo, int hi)
{
    return (lo < 0 || value >= lo) && (hi < 0 || value <= hi);
}
} // namespace

bool MapRule::matches(SourceKind kind, int precision, int scale) const
{
    // All three tests must hold; a rule with negative bounds throughout matches its kind at any
    // precision and scale.
    return kind == source && inRange(precision, minPrecision, maxPrecision)
        && inRange(scale, minScale, maxScale);
}

FieldType defaultFieldType(SourceKind kind, int /*precision*/, int scale)
{
    switch (kind) {
    case SourceKind::String: return FieldType::String;
    case SourceKind::Integer: return FieldType::Integer;
    case SourceKind::Float: return FieldType::Float;
    // Scale 2 gives Float, while scale 0 or a negative one leaves no decimals and gives Integer.
    // FmtBcd below is Float whatever its scale.
    case SourceKind::Bcd: return scale > 0 ? FieldType::Float : FieldType::Integer;
    case SourceKind::FmtBcd: return FieldType::Float;
    case SourceKind::DateTime: return FieldType::DateTime;
    case SourceKind::Blob: return FieldType::Blob;
    case SourceKind::Unknown: break;
    }
    return FieldType::Unknown;
}

QMetaType metaTypeOf(FieldType type)
{
    switch (type) {
    case FieldType::String: return QMetaType::fromType<QString>();
    case FieldType::Integer: return QMetaType::fromType<qlonglong>();
    case FieldType::SmallInt: return QMetaType::fromType<int>();
    case FieldType::Float: return QMetaType::fromType<double>();
    case FieldType::Date: return QMetaType::fromType<QDate>();
    case FieldType::DateTime: return QMetaType::fromType<QDateTime>();
    case FieldType::Time: return QMetaType::fromType<QTime>();
    case FieldType::Blob: return QMetaType::fromType<QByteArray>();
    case FieldType::Boolean: return QMetaType::fromType<bool>();
    case FieldType::Unknown: break;
    }
    // An invalid type, which fieldTypeOf() turns back into Unknown.
    return QMetaType();
}

FieldType fieldTypeOf(QMetaType type)
{
    // Several Qt types share one field type, so the way back is not exact: a short becomes
    // SmallInt, whose Qt type is int. Unsigned int goes to Integer because its upper half does not
    // fit an int, and long does so even where it is only 32 bits wide.
    switch (type.id()) {
    case QMetaType::QString: return FieldType::String;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong: return FieldType::Integer;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char: return FieldType::SmallInt;
    case QMetaType::Double:
    case QMetaType::Float: return FieldType::Float;
    case QMetaType::QDate: return FieldType::Date;
    case QMetaType::QDateTime: return FieldType::DateTime;
    case QMetaType::QTime: return FieldType::Time;
    case QMetaType::QByteArray: return FieldType::Blob;
    case QMetaType::Bool: return FieldType::Boolean;
    default: break;
    }
    return FieldType::Unknown;
}

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Unknown: return QStringLiteral("Unknown");
    case FieldType::String: return QStringLiteral("String");
    case FieldType::Integer: return QStringLiteral("Integer");
    case FieldType::SmallInt: return QStringLiteral("SmallInt");
    case FieldType::Float: return QStringLiteral("Float");
    case FieldType::Date: return QStringLiteral("Date");
    case FieldType::DateTime: return QStringLiteral("DateTime");
    case FieldType::Time: return QStringLiteral("Time");
    case FieldType::Blob: return QStringLiteral("Blob");
    case FieldType::Boolean: return QStringLiteral("Boolean");
    }
    // Reached only by a value outside the enumeration. With no default label above, compilers can
    // warn when a new field type lacks a name.
    return {};
}

} // namespace r14::db
