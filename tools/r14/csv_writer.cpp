/*
 * A dataset is written as one heading line and then one line per record, each built as a QString
 * and sent to the device as UTF-8. A value goes through two stages: plainText formats it by type
 * under the profile, then csvField or field decides on quoting. Quoting comes last because it
 * depends on the formatted text, for instance on a decimal comma.
 */
#include "csv_writer.h"

#include "platform/db/mem_dataset.h"
#include "platform/text/unwritable_chars.h"

#include <QDate>
#include <QDateTime>
#include <QIODevice>

#include <cmath>

namespace r14::tool {

namespace {

// With a decimal comma, 1234.0 gives "1234" and 1234.5 gives "1234,5". The size bound also keeps
// the cast to qint64 within range, and infinities and NaN never reach it.
QString numberText(double d, bool decimalComma) {
    // Whole numbers without a decimal part; others with the digits a double really holds.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
        return QString::number(static_cast<qint64>(d));
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3. Larger
    // values can take exponent form, 1e15 becoming "1e+15".
    QString text = QString::number(d, 'g', 15);
    if (decimalComma)
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString plainText(const QVariant& value, const CsvProfile& profile) {
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble(), profile.decimalComma);
    case QMetaType::QDate:
        return value.toDate().toString(profile.dateFormat);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(profile.dateTimeFormat);
    default:
        return r14::text::replaceUnwritable(value.toString());
    }
}

// The characters that make a spreadsheet read a cell as a formula (or, for tab and CR, that
// some strip before doing so).
bool startsLikeAFormula(const QString& text) {
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@')
        || c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

QString quoted(QString text) {
    // The inner quotes are doubled before the outer pair is added; the other order would double
    // the outer ones too. The text a"b becomes "a""b".
    text.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString field(const QString& text, const CsvProfile& profile) {
    // The separator comes from the profile, so "1,5" is quoted in a comma file but stays bare in a
    // semicolon one.
    if (text.contains(profile.separator) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r')))
        return quoted(text);
    return text;
}

}  // namespace

CsvProfile CsvProfile::excelBrazil(const QMap<QString, QString>& headings) {
    CsvProfile profile;
    profile.separator = QLatin1Char(';');
    profile.byteOrderMark = true;
    profile.decimalComma = true;
    profile.dateFormat = QStringLiteral("dd/MM/yyyy");
    profile.dateTimeFormat = QStringLiteral("dd/MM/yyyy HH:mm:ss");
    profile.headings = headings;
    return profile;
}

QString csvField(const QVariant& value, const CsvProfile& profile) {
    const QString text = plainText(value, profile);
    // Tests the value's type as well as its text: the string "-5" is written as "'-5" in quotes,
    // while the number -5 stays a plain -5.
    if (value.typeId() == QMetaType::QString && startsLikeAFormula(text))
        return quoted(QLatin1Char('\'') + text);
    return field(text, profile);
}

void writeCsv(const r14::db::MemDataset& dataset, QIODevice& out, const CsvProfile& profile) {
    // The mark must be the first bytes of the output, ahead of the headings.
    if (profile.byteOrderMark)
        out.write("\xEF\xBB\xBF");
    const int columns = dataset.fieldCount();
    QString line;
    for (int c = 0; c < columns; ++c) {
        if (c > 0)
            line += profile.separator;
        const QString name = dataset.field(c).name();
        // Looked up by field name, with the name itself as the fallback for a column that has no
        // heading.
        line += field(profile.headings.value(name, name), profile);
    }
    line += QLatin1String("\r\n");
    out.write(line.toUtf8());

    // A dataset without records still yields its heading line.
    const int rows = dataset.recordCount();
    for (int r = 0; r < rows; ++r) {
        line.clear();
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                line += profile.separator;
            line += csvField(dataset.value(r, c), profile);
        }
        line += QLatin1String("\r\n");
        out.write(line.toUtf8());
    }
}

}  // namespace r14::tool
