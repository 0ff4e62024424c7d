/*
 * Turns single values into the library's field types, with two attitudes to bad input.
 * deliverValue() serves reading and does not report a failed conversion: an unreadable date
 * becomes a typed null and an oversized real is held at the range's end. coerceValue() serves
 * setting and throws instead, borrowing deliverValue() for the date and time types.
 * ColumnMemo::deliver() chains two deliveries for a column and shares equal texts, while
 * columnKindFromQtField() describes columns rather than values.
 */
#include "platform/db/value_convert.h"

#include "platform/db/db_error.h"
#include "platform/db/oracle_format.h"

#include <QSqlField>

#include <algorithm>
#include <cmath>
#include <limits>

namespace r14::db {

QDateTime toDateTime(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime: return value.toDateTime();
    // Midnight, or the day's first valid moment where a clock change skips midnight.
    case QMetaType::QDate: return value.toDate().startOfDay();
    case QMetaType::QString: {
        // The storage shape is tried first; the Oracle parser reports a mismatch by throwing,
        // which here just means that the text is no date.
        const QDateTime stored = parseStorageDate(value.toString());
        if (stored.isValid())
            return stored;
        try {
            return parseOracleDate(value.toString(), QString()); // "dd/mm/yyyy[ hh:mi:ss]"
        } catch (const DbError&) {
            return {};
        }
    }
    default: return {};
    }
}

qint64 roundedInteger(double value)
{
    // 2^63 is exact as a double but one past the largest qint64, hence >= at the top and < at the
    // bottom, where -2^63 itself still fits. The checks come before the cast because casting a
    // double out of range is undefined. So 2.5 gives 3, -2.5 gives -3, and infinity gives
    // 9223372036854775807.
    constexpr double end = 9223372036854775808.0; // 2^63
    const double whole = std::round(value);
    // NaN compares false with everything and would slip past both range checks.
    if (std::isnan(whole))
        return 0;
    if (whole >= end)
        return std::numeric_limits<qint64>::max();
    if (whole < -end)
        return std::numeric_limits<qint64>::min();
    return qint64(whole);
}

int roundedSmallInt(double value)
{
    // Clamped while still 64 bits wide: 3e9 gives 2147483647 instead of wrapping.
    return int(std::clamp<qint64>(roundedInteger(value), std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

QVariant deliverValue(const QVariant& raw, FieldType type)
{
    // The null carries the target's type, or the raw value's own when the target has no meta type.
    if (raw.isNull()) {
        const QMetaType meta = metaTypeOf(type);
        return meta.isValid() ? QVariant(meta) : QVariant(raw.metaType());
    }
    switch (type) {
    case FieldType::Unknown:
        if (raw.typeId() == QMetaType::QString && looksLikeStorageDate(raw.toString()))
            return parseStorageDate(raw.toString());
        return raw;
    case FieldType::String:
        // A double is written as Oracle writes numbers; QVariant's own text for it may differ.
        return raw.typeId() == QMetaType::Double ? QVariant(oracleNumberText(raw.toDouble()))
                                                 : QVariant(raw.toString());
    case FieldType::Integer:
        return raw.typeId() == QMetaType::Double ? QVariant(qlonglong(roundedInteger(raw.toDouble())))
                                                 : QVariant(raw.toLongLong());
    case FieldType::SmallInt:
        return raw.typeId() == QMetaType::Double ? QVariant(roundedSmallInt(raw.toDouble()))
                                                 : QVariant(raw.toInt());
    case FieldType::Float: return QVariant(raw.toDouble());
    case FieldType::DateTime: {
        const QDateTime dt = toDateTime(raw);
        return dt.isValid() ? QVariant(dt) : QVariant(QMetaType::fromType<QDateTime>());
    }
    case FieldType::Date: {
        const QDateTime dt = toDateTime(raw);
        return dt.isValid() ? QVariant(dt.date()) : QVariant(QMetaType::fromType<QDate>());
    }
    case FieldType::Time: {
        // Taken first because toDateTime() does not accept a QTime. After that a full date-time
        // gives its time part, and a bare "HH:mm:ss" text is the last resort.
        if (raw.typeId() == QMetaType::QTime)
            return raw;
        const QDateTime dt = toDateTime(raw);
        if (dt.isValid())
            return dt.time();
        const QTime t = QTime::fromString(raw.toString(), QStringLiteral("HH:mm:ss"));
        return t.isValid() ? QVariant(t) : QVariant(QMetaType::fromType<QTime>());
    }
    case FieldType::Blob: return QVariant(raw.toByteArray());
    case FieldType::Boolean: return QVariant(raw.toBool());
    }
    return raw;
}

QVariant ColumnMemo::deliver(const QVariant& raw)
{
    QVariant v = deliverValue(raw, fieldType);
    // The second type sees the first one's result, not the raw value: 2.5 through Integer and then
    // String is "3".
    if (asType != FieldType::Unknown)
        v = deliverValue(v, asType);
    if (v.typeId() == QMetaType::QString && !v.isNull()) {
        const QString text = v.toString();
        auto it = texts.constFind(text);
        if (it == texts.constEnd())
            it = texts.insert(text);
        // Returns the set's own QString. Qt strings share their buffer when copied, so a thousand
        // rows holding the same text keep one buffer, and the fresh copy is released.
        v = QVariant(*it);
    }
    return v;
}

QVariant coerceValue(const QVariant& value, FieldType type)
{
    if (value.isNull() || type == FieldType::Unknown)
        return value.isNull() ? QVariant(metaTypeOf(type)) : value;
    // A value already of the type is returned as it is, without a conversion that might alter it.
    if (fieldTypeOf(value.metaType()) == type)
        return value;
    bool ok = true;
    QVariant out;
    switch (type) {
    // valueText() rather than toString(), so that numbers and dates get the library's own text
    // forms.
    case FieldType::String: out = valueText(value); break;
    // `ok` turns false for a text such as "abc", which leads to the exception below;
    // deliverValue() would give 0 for it.
    case FieldType::Integer: out = value.toLongLong(&ok); break;
    case FieldType::SmallInt: out = value.toInt(&ok); break;
    case FieldType::Float: out = value.toDouble(&ok); break;
    case FieldType::Boolean: out = value.toBool(); break;
    case FieldType::Blob: out = value.toByteArray(); break;
    default:
        out = deliverValue(value, type);
        // The input is known not to be null here, so a null result can only mean that the
        // conversion failed.
        ok = !out.isNull();
        break;
    }
    if (!ok)
        throw DbError(QStringLiteral("Value '%1' is not a valid %2")
                          .arg(value.toString(), fieldTypeName(type)));
    return out;
}

QString valueText(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double: return oracleNumberText(value.toDouble());
    case QMetaType::QDateTime: return storageDateText(value.toDateTime());
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    default: return value.toString();
    }
}

ColumnKind columnKindFromQtField(const QSqlField& field)
{
    const int length = field.length();
    // Qt's precision() is the number of digits after the decimal point, which is called scale
    // here; length() is the total number of digits. Either is negative when the driver does not
    // know it.
    const int scale = field.precision();
    switch (field.metaType().id()) {
    case QMetaType::Double:
        // Length 10 with scale 0 gives Bcd, and length 10 with scale 2 gives FmtBcd. An unknown
        // length of -1 gives FmtBcd too, with precision held at 0 by qMax.
        if (length > 0 && scale == 0 && length <= 18)
            return {SourceKind::Bcd, length, 0};
        return {SourceKind::FmtBcd, qMax(length, 0), qMax(scale, 0)};
    case QMetaType::Int:
    case QMetaType::LongLong: return {SourceKind::Integer, 0, 0};
    case QMetaType::QDate:
    case QMetaType::QDateTime: return {SourceKind::DateTime, 0, 0};
    case QMetaType::QString: return {SourceKind::String, qMax(length, 0), 0};
    case QMetaType::QByteArray: return {SourceKind::Blob, 0, 0};
    default: return {};
    }
}

} // namespace r14::db
