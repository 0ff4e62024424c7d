/*
 * Compares two column values in two steps: first by the kind of each value, then, within one kind,
 * by a comparison suited to it. compareValues is the entry point; it sorts both values into a
 * ValueClass and hands equal classes to the number, date-time, text or byte comparison. Numbers
 * branch once more, so that integers meet doubles without being rounded. Nothing is kept between
 * calls, so a result depends on the two arguments alone.
 */
#include "platform/db/value_order.h"

#include <QDateTime>

#include <cmath>

namespace r14::db {

namespace {

// The order of the enumerators is the sort order between kinds, because compareValues compares
// them as ints: moving one changes how mixed columns sort.
enum class ValueClass { Number, DateTime, Date, Time, Text, Bytes, Other };

// Goes by the stored type and never by the content: the text "12" is Text and so sorts after the
// number 100.
ValueClass classOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double: return ValueClass::Number;
    case QMetaType::QDateTime: return ValueClass::DateTime;
    case QMetaType::QDate: return ValueClass::Date;
    case QMetaType::QTime: return ValueClass::Time;
    case QMetaType::QString: return ValueClass::Text;
    case QMetaType::QByteArray: return ValueClass::Bytes;
    default: return ValueClass::Other;
    }
}

bool isFloating(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

template <typename T>
int threeWay(const T& x, const T& y)
{
    return x < y ? -1 : y < x ? 1 : 0;
}

// An integer that fits qint64 beside a double, or beside a huge unsigned value, takes the exact
// comparison; when it stands on the right the arguments are swapped and the sign turned back. Two
// plain integers never pass through double, which would merge neighbours above 2^53.
int compareNumbers(const QVariant& a, const QVariant& b)
{
    const bool floatA = isFloating(a), floatB = isFloating(b);
    // An unsigned 64-bit value beyond the signed range is rare enough to take as a double.
    const bool hugeA = a.typeId() == QMetaType::ULongLong && a.toULongLong() > quint64(INT64_MAX);
    const bool hugeB = b.typeId() == QMetaType::ULongLong && b.toULongLong() > quint64(INT64_MAX);
    if (floatA || floatB || hugeA || hugeB) {
        if (!floatA && !hugeA)
            return compareIntegerToDouble(a.toLongLong(), b.toDouble());
        if (!floatB && !hugeB)
            return -compareIntegerToDouble(b.toLongLong(), a.toDouble());
        return compareDoubles(a.toDouble(), b.toDouble());
    }
    return threeWay(a.toLongLong(), b.toLongLong());
}

int compareDateTimes(const QDateTime& x, const QDateTime& y)
{
    // An invalid date-time sorts before every valid one, and two invalid ones are equal.
    if (x.isValid() != y.isValid())
        return x.isValid() ? 1 : -1;
    return x.isValid() ? threeWay(x.toMSecsSinceEpoch(), y.toMSecsSinceEpoch()) : 0;
}

} // namespace

int compareDoubles(double x, double y)
{
    // NaN has to be settled first: both < tests in threeWay are false for it, so it would equal
    // every number and the order would no longer be consistent.
    const bool nanX = std::isnan(x), nanY = std::isnan(y);
    if (nanX || nanY)
        return nanX && nanY ? 0 : nanX ? -1 : 1;
    return threeWay(x, y);
}

// Compares whole parts as integers first. 9007199254740993 against 9007199254740992.0 gives 1,
// where turning the integer into a double would round it to the same value and give 0.
int compareIntegerToDouble(qint64 integer, double number)
{
    if (std::isnan(number))
        return 1;
    // 2^63 as a double: every double at or beyond it is above any integer, every one below
    // -2^63 below any; in between the double's whole part fits an integer exactly.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (number >= kTwoTo63)
        return -1;
    if (number < -kTwoTo63)
        return 1;
    const qint64 whole = qint64(number); // toward zero, exact in this range
    if (integer != whole)
        return integer < whole ? -1 : 1;
    // With equal whole parts the fraction decides: for -2 against -2.5 it is -0.5, so the integer
    // is the greater.
    const double fraction = number - double(whole);
    return fraction > 0 ? -1 : fraction < 0 ? 1 : 0;
}

int compareCodePoints(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y)
            continue;
        // Surrogates (a character beyond U+FFFF) sort after U+E000..U+FFFF by code point:
        // move them above that range, and that range below them.
        if (x >= 0xD800 && y >= 0xD800) {
            // U+1F600 starts with the unit D83D, which becomes F83D; U+FF5E becomes F75E and so
            // sorts first, as its code point does.
            x = char16_t(x >= 0xE000 ? x - 0x800 : x + 0x2000);
            y = char16_t(y >= 0xE000 ? y - 0x800 : y + 0x2000);
        }
        return x < y ? -1 : 1;
    }
    // One text is the start of the other, or they are equal: the shorter comes first.
    return threeWay(a.size(), b.size());
}

int compareValues(const QVariant& a, const QVariant& b)
{
    const ValueClass ca = classOf(a), cb = classOf(b);
    if (ca != cb)
        return threeWay(int(ca), int(cb));
    switch (ca) {
    case ValueClass::Number: return compareNumbers(a, b);
    case ValueClass::DateTime: return compareDateTimes(a.toDateTime(), b.toDateTime());
    case ValueClass::Date: return threeWay(a.toDate().toJulianDay(), b.toDate().toJulianDay());
    case ValueClass::Time:
        return threeWay(a.toTime().msecsSinceStartOfDay(), b.toTime().msecsSinceStartOfDay());
    case ValueClass::Text:
        // The class Text is given only to a stored QString, so the cast is valid, and it compares
        // the strings in place without copying them.
        return compareCodePoints(*static_cast<const QString*>(a.constData()),
                                 *static_cast<const QString*>(b.constData()));
    case ValueClass::Bytes: {
        const QByteArray x = a.toByteArray(), y = b.toByteArray();
        return x < y ? -1 : y < x ? 1 : 0;
    }
    case ValueClass::Other:
        // Different types are split by type id first, so text is compared only between values of
        // one type.
        if (a.typeId() != b.typeId())
            return threeWay(a.typeId(), b.typeId());
        return compareCodePoints(a.toString(), b.toString());
    }
    return 0;
}

} // namespace r14::db
