// Oracle's number and date texts as the embedded dialect writes and reads them. The input is
// a format, a text and a number; every call either gives a result or Oracle's error (DbError),
// and what is written reads back to itself:
// - a number's plain text parses to a number whose text is the same;
// - a number formatted with a format (and not overflowing it into '#') formats again the same
//   after a parse, when the format is digits and a decimal point only;
// - a date read with a format that keeps every part of it, written with that format and read
//   again, is the same date.

#include "fuzz_support.h"

#include "platform/db/db_error.h"
#include "platform/db/oracle_format.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace {

using namespace r14::fuzz;
using r14::db::DbError;

void numberTextReadsBack(double value)
{
    const QString text = r14::db::oracleNumberText(value);
    if (!std::isfinite(value))
        return;
    QString again;
    try {
        again = r14::db::oracleNumberText(r14::db::parseOracleNumber(text).toDouble());
    } catch (const DbError& e) {
        propertyFailed("a number's text parses", text + u' ' + QString::fromUtf8(e.what()));
    }
    require(again == text, "a number's text reads back to the same text",
            [&] { return QStringLiteral("%1 -> %2").arg(text, again); });
}

void formattedNumberReadsBack(double value, const QString& format)
{
    QString text;
    try {
        text = r14::db::formatOracleNumber(value, format);
    } catch (const DbError&) {
        return; // ORA-01481 and friends: a format Oracle refuses too
    }
    static const QRegularExpression plainDigits(QStringLiteral("^9*0*9*(\\.[09]*)?$"));
    if (text.contains(u'#') || !plainDigits.match(format).hasMatch() || !std::isfinite(value))
        return;
    QString again;
    try {
        again = r14::db::formatOracleNumber(r14::db::parseOracleNumber(text).toDouble(), format);
    } catch (const DbError& e) {
        propertyFailed("a formatted number parses",
                       QStringLiteral("%1 with %2: %3").arg(text, format, QString::fromUtf8(e.what())));
    }
    require(again == text, "a formatted number formats again the same",
            [&] { return QStringLiteral("%1 with %2 -> %3").arg(text, format, again); });
}

// A format that writes every part a date read with it holds: a four-digit year, month and day,
// and the hour on 24 hours with minutes and seconds when it has a time. Other formats lose
// parts on purpose (a two-digit year, a time without its seconds, no date at all).
bool keepsEveryPart(const QString& format)
{
    using Field = r14::db::DateFormat::Element::Field;
    QSet<Field> fields;
    try {
        const r14::db::DateFormat parsed(format);
        for (const auto& element : parsed.elements())
            fields.insert(element.field);
    } catch (const DbError&) {
        return false;
    }
    if (fields.contains(Field::Year2) || fields.contains(Field::Hour12)
        || !(fields.contains(Field::Year4) && fields.contains(Field::Month) && fields.contains(Field::Day)))
        return false;
    const bool time = fields.contains(Field::Hour24) || fields.contains(Field::Minute) || fields.contains(Field::Second);
    return !time || (fields.contains(Field::Hour24) && fields.contains(Field::Minute) && fields.contains(Field::Second));
}

void dateReadsBack(const QString& text, const QString& format)
{
    if (!keepsEveryPart(format))
        return;
    QDateTime date;
    try {
        date = r14::db::parseOracleDate(text, format);
    } catch (const DbError&) {
        return;
    }
    if (!date.isValid() || format.isEmpty())
        return;
    QString written;
    QDateTime again;
    try {
        written = r14::db::formatOracleDate(date, format);
        again = r14::db::parseOracleDate(written, format);
    } catch (const DbError& e) {
        propertyFailed("a date written with its format reads back",
                       QStringLiteral("%1 as %2 -> %3: %4")
                           .arg(text, format, written, QString::fromUtf8(e.what())));
    }
    require(again == date, "a date written with its format reads back the same", [&] {
        return QStringLiteral("%1 as %2 -> %3 -> %4")
            .arg(text, format, written, again.toString(Qt::ISODate));
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const double value = in.ConsumeFloatingPoint<double>();
    const QString format = QString::fromStdString(in.ConsumeRandomLengthString(40));
    const QString text = QString::fromStdString(in.ConsumeRemainingBytesAsString());

    numberTextReadsBack(value);
    formattedNumberReadsBack(value, format);
    dateReadsBack(text, format);
    try {
        r14::db::parseOracleNumber(text);
    } catch (const DbError&) {
    }
    if (r14::db::isDateFormat(format)) {
        try {
            r14::db::formatOracleDate(QDateTime::currentDateTime(), format);
        } catch (const DbError&) {
        }
    }
    return 0;
}
