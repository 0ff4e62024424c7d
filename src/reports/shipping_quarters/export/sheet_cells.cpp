/*
 * Turns report values into typed cells and report display formats into workbook styles.
 * writeValue() passes a value to cellKind(), which sorts it by its variant type and, failing that,
 * by whether its text reads as a time; writeTyped() then picks the sheet call and the style.
 * writesNumber() asks the same cellKind(), so its answer matches what gets written. SheetStyles
 * adds a style to the workbook the first time it is asked for, which can happen in the middle of
 * writing rows, and it has no lock, so one thread at a time may use it.
 */
#include "reports/shipping_quarters/export/sheet_cells.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>

namespace r14::shipping {

using r14::sheet::CellStyle;

namespace {

// One section of a display format: '0' and '#' digits, a ',' anywhere in the whole part for
// grouping, '.' before the decimals; the rest is copied.
QString sheetSection(const QString& section)
{
    // Worked through for "#,0.000": whole is "#,0" and rest ".000"; one zero and a comma give "#,"
    // + "##" + "0", so the result is "#,##0.000".
    const qsizetype point = section.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? section : section.left(point);
    const QString rest = point < 0 ? QString() : section.mid(point);
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        const QChar c = whole[i];
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // A section with no placeholder before the point, an empty one included, is returned as it
    // came.
    if (first < 0)
        return section;
    const QString digits = whole.mid(first, last - first + 1);
    const bool grouped = digits.contains(QLatin1Char(','));
    // At least one zero is kept, so "#" becomes "0" and a zero value still shows a digit.
    const qsizetype zeros = std::max<qsizetype>(digits.count(QLatin1Char('0')), 1);
    QString pattern = QString(zeros, QLatin1Char('0'));
    // "#,0" groups thousands as the spreadsheet's "#,##0" does.
    if (grouped)
        pattern = QStringLiteral("#,") + QString(std::max<qsizetype>(3 - zeros, 0), QLatin1Char('#')) + pattern;
    return whole.left(first) + pattern + whole.mid(last + 1) + rest;
}

r14::sheet::CellFormat titleFormat()
{
    r14::sheet::CellFormat format;
    format.bold = true;
    format.fontSize = 14;
    return format;
}

} // namespace

bool isTimeOfDay(const QString& text, QTime& time)
{
    // The length test comes first because the indexing here and in digits() relies on eight
    // characters. On this exit time is left untouched.
    if (text.size() != 8 || text[2] != QLatin1Char(':') || text[5] != QLatin1Char(':'))
        return false;
    // Every loading time of a report comes this way, and Qt's format parser took half of the
    // rows' own export time: plain digits are read directly, anything else goes to the parser.
    auto digits = [&](int at) {
        const char16_t a = text[at].unicode();
        const char16_t b = text[at + 1].unicode();
        return a >= u'0' && a <= u'9' && b >= u'0' && b <= u'9' ? (a - u'0') * 10 + (b - u'0') : -1;
    };
    // Digits alone do not make a time: "24:00:00" passes this reading, fails QTime::isValid(), and
    // so ends up as a text cell.
    const int h = digits(0);
    const int m = digits(3);
    const int s = digits(6);
    if (h < 0 || m < 0 || s < 0)
        time = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
    else
        time = QTime::isValid(h, m, s) ? QTime(h, m, s) : QTime();
    return time.isValid();
}

QString sheetNumberFormat(const QString& displayFormat)
{
    if (displayFormat.isEmpty())
        return {};
    // Empty sections survive the split and the join, so each section keeps its place between the
    // semicolons.
    QStringList sections = displayFormat.split(QLatin1Char(';'));
    for (QString& s : sections)
        s = sheetSection(s);
    return sections.join(QLatin1Char(';'));
}

SheetStyles::SheetStyles(r14::sheet::XlsxWorkbook& book)
    : m_book(book)
    , m_title(book.addStyle(titleFormat()))
{
}

// Callers keep pointers to the returned style (ColumnStyle::number), which works because std::map
// never moves its entries when others are added. A container that relocates its elements would
// leave those pointers dangling.
const CellStyle& SheetStyles::style(const QString& sheetFormat, bool bold)
{
    const auto key = std::make_pair(sheetFormat, bold);
    auto it = m_styles.find(key);
    if (it == m_styles.end()) {
        r14::sheet::CellFormat format;
        format.numberFormat = sheetFormat;
        format.bold = bold;
        it = m_styles.emplace(key, m_book.addStyle(format)).first;
    }
    return it->second;
}

// Display formats that convert to the same sheet format, such as "#,0" and "#,##0", share one
// workbook style, since a miss here still goes through style().
const CellStyle& SheetStyles::number(const QString& displayFormat, bool bold)
{
    const auto key = std::make_pair(displayFormat, bold);
    auto it = m_numberStyles.find(key);
    if (it == m_numberStyles.end())
        it = m_numberStyles.emplace(key, style(sheetNumberFormat(displayFormat), bold)).first;
    return it->second;
}

const CellStyle& SheetStyles::date(const QString& sheetFormat, bool bold)
{
    return style(sheetFormat, bold);
}

const CellStyle& SheetStyles::text(bool bold)
{
    return style(QString(), bold);
}

const CellStyle& SheetStyles::title()
{
    return m_title;
}

namespace {

// How a value goes into its cell.
enum class CellKind { Empty, Number, Date, DateTime, Time, Text };

// time holds a usable value only when the result is Time. Types not listed, bool among them, are
// judged by their text.
CellKind cellKind(const QVariant& value, QTime& time)
{
    if (value.isNull() || !value.isValid())
        return CellKind::Empty;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return CellKind::Number;
    case QMetaType::QDate:
        return CellKind::Date;
    case QMetaType::QDateTime:
        return CellKind::DateTime;
    default:
        break;
    }
    return isTimeOfDay(value.toString(), time) ? CellKind::Time : CellKind::Text;
}

void writeTyped(r14::sheet::XlsxSheet& sheet, int column, const QVariant& value, const CellStyle& number,
                bool blankWhenZero, SheetStyles& styles, bool bold, bool overflows)
{
    QTime time;
    switch (cellKind(value, time)) {
    case CellKind::Empty:
        return;
    case CellKind::Number: {
        const double n = value.toDouble();
        // Returning without a call leaves the cell empty, so a SUBTOTAL count over the column
        // skips it.
        if (n == 0 && blankWhenZero)
            return;
        sheet.number(column, n, number);
        return;
    }
    case CellKind::Date:
        sheet.date(column, value.toDate(), styles.date(kSheetDateFormat, bold));
        return;
    case CellKind::DateTime: {
        const QDateTime at = value.toDateTime();
        // Midnight is taken as "no time set": only the style changes, the cell is still written as
        // a date-time.
        sheet.dateTime(column, at,
                       styles.date(at.time() == QTime(0, 0) ? kSheetDateFormat : kSheetDateTimeFormat, bold));
        return;
    }
    case CellKind::Time:
        sheet.time(column, time, styles.date(kSheetTimeFormat, bold));
        return;
    case CellKind::Text:
        sheet.text(column, value.toString(), styles.text(bold), overflows);
        return;
    }
}

} // namespace

// Must follow writeTyped(), including its blank zeros: the export uses the answer to decide
// whether a total can be a formula over the column. If the two drift apart, a count's formula
// would disagree with its stored value.
bool writesNumber(const QVariant& value, bool blankWhenZero)
{
    QTime time;
    const CellKind kind = cellKind(value, time);
    if (kind == CellKind::Number)
        return !(blankWhenZero && value.toDouble() == 0);
    return kind != CellKind::Empty && kind != CellKind::Text;
}

void writeValue(r14::sheet::XlsxSheet& sheet, int column, const QVariant& value, const ColumnStyle& style,
                SheetStyles& styles)
{
    // style.number is dereferenced whatever the value's type, so it must not be null even for a
    // column of texts.
    writeTyped(sheet, column, value, *style.number, style.blankWhenZero, styles, style.bold, style.overflows);
}

} // namespace r14::shipping
