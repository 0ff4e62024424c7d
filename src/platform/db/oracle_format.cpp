#include "platform/db/oracle_format.h"

#include "platform/db/db_error.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace r14::db {

namespace {

[[noreturn]] void invalidNumber()
{
    throw DbError(oracleErrorText(1722));
}

[[noreturn]] void badDateFormat()
{
    throw DbError(QStringLiteral("ORA-01821: date format not recognized"));
}

[[noreturn]] void literalMismatch()
{
    throw DbError(QStringLiteral("ORA-01861: literal does not match format string"));
}

// How a date field is read from text: its digits at most, and its range, checked as Oracle
// checks it, field by field in the order the format names them.
struct DateFieldRule
{
    int digits, low, high;
    const char* error;
};

const DateFieldRule& dateFieldRule(DateFormat::Element::Field field)
{
    using Element = DateFormat::Element;
    static const DateFieldRule year4{4, 1, 9999, "ORA-01841: (full) year must be between -4713 and +9999, and not be 0"};
    // Two digits cannot leave 0 to 99, so this rule has no message to give.
    static const DateFieldRule year2{2, 0, 99, ""};
    static const DateFieldRule month{2, 1, 12, "ORA-01843: not a valid month"};
    // The month's real length is not known yet when the day is read; parseOracleDate checks it
    // once all fields are in.
    static const DateFieldRule day{2, 1, 31, "ORA-01847: day of month must be between 1 and last day of month"};
    static const DateFieldRule hour24{2, 0, 23, "ORA-01850: hour must be between 0 and 23"};
    static const DateFieldRule hour12{2, 1, 12, "ORA-01849: hour must be between 1 and 12"};
    static const DateFieldRule minute{2, 0, 59, "ORA-01851: minutes must be between 0 and 59"};
    static const DateFieldRule second{2, 0, 59, "ORA-01852: seconds must be between 0 and 59"};
    switch (field) {
    case Element::Year4: return year4;
    case Element::Year2: return year2;
    case Element::Month: return month;
    case Element::Day: return day;
    case Element::Hour24: return hour24;
    case Element::Hour12: return hour12;
    case Element::Minute: return minute;
    // Second lands here. A Literal has no rule, and parseOracleDate handles it before asking for
    // one.
    default: return second;
    }
}

void appendPadded(std::string& out, int value, int width)
{
    // Digits come out lowest first and are then copied backwards. The width counts digits without
    // the sign and is a minimum: -5 in width 4 gives "-0005", and 12345 in width 4 keeps all five
    // digits. The do-while gives zero its one digit.
    char digits[12];
    int n = 0;
    unsigned rest = unsigned(value < 0 ? -value : value);
    do {
        digits[n++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest);
    if (value < 0)
        out += '-';
    for (int k = n; k < width; ++k)
        out += '0';
    while (n)
        out += digits[--n];
}

// Digits at text[from, from + count) as a number; -1 when any is not a digit.
int digitsAt(std::string_view text, size_t from, int count)
{
    // The caller must make sure that from + count lies within the text; nothing here checks it.
    // "2026" builds up as 2, 20, 202, 2026, and since a real result is not negative, -1 is free to
    // mean failure.
    int value = 0;
    for (int k = 0; k < count; ++k) {
        const char c = text[from + size_t(k)];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The text as bytes in `buffer` when it fits and is all ASCII, as the storage shapes are: one
// reader of those shapes then serves callers holding QStrings and UTF-8 alike.
std::optional<std::string_view> asciiBytes(const QString& text, char (&buffer)[19])
{
    if (text.size() > qsizetype(sizeof buffer))
        return std::nullopt;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t c = text[k].unicode();
        if (c > 0x7f)
            return std::nullopt;
        buffer[k] = char(c);
    }
    // The view points into the caller's buffer, so it is valid only as long as that buffer is.
    return std::string_view(buffer, size_t(text.size()));
}

} // namespace

// --- DateFormat --------------------------------------------------------------------------------

DateFormat::DateFormat(const QString& format)
{
    // The first match wins, so longer codes must stand before their own prefixes. With HH ahead of
    // HH24, "HH24" would match HH and leave "24", which is no code and would be refused. YYYY must
    // precede YY for the same reason, or it would become two two-digit years.
    static const struct
    {
        const char* code;
        Element::Field field;
    } codes[] = {
        {"YYYY", Element::Year4}, {"HH24", Element::Hour24}, {"HH12", Element::Hour12},
        {"YY", Element::Year2},   {"MM", Element::Month},    {"DD", Element::Day},
        {"HH", Element::Hour12},  {"MI", Element::Minute},   {"SS", Element::Second},
    };
    // A literal is kept in both encodings: UTF-16 for comparing with input, UTF-8 for appending to
    // output without converting on each row.
    const auto appendLiteral = [this](const QString& text) {
        m_elements.append(Element{Element::Literal, text, text.toUtf8()});
    };
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        // Text between double quotes is literal even where it spells a code. A quote that is not
        // closed makes the whole format invalid.
        if (c == u'"') {
            const qsizetype close = format.indexOf(u'"', i + 1);
            if (close < 0)
                badDateFormat();
            appendLiteral(format.mid(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        // Outside quotes, a letter or digit must begin a known code in either case. "DD/MON/YYYY"
        // therefore fails at "MON", since MM does not match "MO".
        if (c.isLetterOrNumber()) {
            bool found = false;
            for (const auto& code : codes) {
                const QLatin1String text(code.code);
                if (format.mid(i, text.size()).compare(text, Qt::CaseInsensitive) == 0) {
                    m_elements.append(Element{code.field, QString(), QByteArray()});
                    i += text.size();
                    found = true;
                    break;
                }
            }
            if (!found)
                badDateFormat();
            continue;
        }
        // Any other character becomes a literal of its own: "DD/MM/YYYY" gives Day, "/", Month,
        // "/", Year4.
        appendLiteral(QString(c));
        ++i;
    }
}

void DateFormat::append(std::string& out, const DateParts& d) const
{
    // Text is added after what `out` already holds; the caller clears it when needed.
    for (const Element& e : m_elements) {
        switch (e.field) {
        case Element::Literal: out.append(e.utf8.constData(), size_t(e.utf8.size())); break;
        case Element::Year4: appendPadded(out, d.year, 4); break;
        case Element::Year2: appendPadded(out, d.year % 100, 2); break;
        case Element::Month: appendPadded(out, d.month, 2); break;
        case Element::Day: appendPadded(out, d.day, 2); break;
        case Element::Hour24: appendPadded(out, d.hour, 2); break;
        // The twelve-hour clock has no zero: hours 0 and 12 give "12", and 13 gives "01".
        case Element::Hour12: appendPadded(out, d.hour % 12 == 0 ? 12 : d.hour % 12, 2); break;
        case Element::Minute: appendPadded(out, d.minute, 2); break;
        case Element::Second: appendPadded(out, d.second, 2); break;
        }
    }
}

QString DateFormat::format(const QDateTime& value) const
{
    const QDate d = value.date();
    const QTime t = value.time();
    std::string out;
    append(out, DateParts{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()});
    return QString::fromUtf8(out.data(), qsizetype(out.size()));
}

bool storageDateParts(std::string_view text, DateParts& parts)
{
    // The length is checked before anything else because the fixed positions below are read
    // without bounds checks. `parts` is overwritten past this point even when the answer is false,
    // so callers must not use it then.
    if (text.size() != 19 && text.size() != 10)
        return false;
    parts = DateParts{digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2), 0, 0, 0};
    if (text[4] != '-' || text[7] != '-' || parts.year < 0 || parts.month < 0 || parts.day < 0)
        return false;
    if (text.size() == 19) {
        parts.hour = digitsAt(text, 11, 2);
        parts.minute = digitsAt(text, 14, 2);
        parts.second = digitsAt(text, 17, 2);
        if ((text[10] != ' ' && text[10] != 'T') || text[13] != ':' || text[16] != ':'
            || parts.hour < 0 || parts.hour > 23 || parts.minute < 0 || parts.minute > 59
            || parts.second < 0 || parts.second > 59)
            return false;
    }
    // Digits alone do not make a date: "2026-02-30" passes the tests above and is refused here.
    return QDate::isValid(parts.year, parts.month, parts.day);
}

// --- Storage text ------------------------------------------------------------------------------

QString storageDateText(const QDateTime& value)
{
    // Fields run from year to second with fixed widths, so for four-digit years text order is time
    // order. Milliseconds are dropped.
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool looksLikeStorageDate(const QString& text)
{
    char buffer[19];
    const std::optional<std::string_view> bytes = asciiBytes(text, buffer);
    // Tests the shape only, and only the full form with a blank before the time. "2026-13-45
    // 99:99:99" passes here, though storageDateParts refuses it.
    if (!bytes || bytes->size() != 19 || (*bytes)[4] != '-' || (*bytes)[7] != '-' || (*bytes)[10] != ' '
        || (*bytes)[13] != ':' || (*bytes)[16] != ':')
        return false;
    for (size_t k : {0, 5, 8, 11, 14, 17}) {
        if (digitsAt(*bytes, k, k == 0 ? 4 : 2) < 0)
            return false;
    }
    return true;
}

QDateTime localDateTime(const QDate& date, const QTime& time)
{
    // Building a local-time QDateTime asks the time-zone database each time (tens of
    // microseconds); a dataset holds hundreds of thousands of them. The offset is the same
    // for every moment of one hour, so it is looked up once per hour and the value is built
    // with that fixed offset: the same instant, wall time and text as a local-time value.
    // Each thread keeps its own table (a second session may load rows beside the first), a
    // plain array: a thread-local object with a destructor would make the C library keep
    // this shared library mapped until the thread ends, so dlclose could not unload it.
    struct HourOffset
    {
        qint64 hourKey; // 0: an empty slot (no hour of a valid date has the key 0)
        int offset;
    };
    static constexpr size_t kSlots = 2048; // 85 days of hours, 32 KB a thread
    thread_local HourOffset offsets[kSlots] = {};
    const qint64 hourKey = date.toJulianDay() * 24 + time.hour();
    HourOffset& slot = offsets[size_t(hourKey) % kSlots];
    if (slot.hourKey != hourKey || hourKey == 0) {
        const QDateTime probe(date, QTime(time.hour(), 0));
        // An hour that does not exist locally (a daylight-saving gap) keeps Qt's own handling.
        if (probe.time().hour() != time.hour())
            return QDateTime(date, time);
        slot = {hourKey, probe.offsetFromUtc()};
    }
    return QDateTime(date, time, Qt::OffsetFromUTC, slot.offset);
}

QDateTime parseStorageDate(const QString& text)
{
    // The shapes the database itself stores, read without a regular expression: this runs
    // for every date cell of a result.
    char buffer[19];
    DateParts parts;
    if (const auto bytes = asciiBytes(text, buffer); bytes && storageDateParts(*bytes, parts))
        return localDateTime(QDate(parts.year, parts.month, parts.day), QTime(parts.hour, parts.minute, parts.second));
    // Takes what the fixed shapes leave out: a time without seconds, or seconds with a fraction.
    // An impossible date also reaches this point and is turned away by the validity test below.
    static const QRegularExpression re(
        QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})"
                       "(?:[ T]([0-9]{2}):([0-9]{2})(?::([0-9]{2})(?:\\.([0-9]{1,3})[0-9]*)?)?)?$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return {};
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QString ms = m.captured(7);
    // Groups that did not match read as 0, so "2026-12-05 08:30" gets zero seconds. The fraction
    // is padded on the right, making ".5" 500 ms, and digits after the third are ignored.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                     ms.isEmpty() ? 0 : ms.leftJustified(3, u'0').toInt());
    if (!date.isValid() || !time.isValid())
        return {};
    return localDateTime(date, time);
}

QString oracleNumberText(qint64 value)
{
    return QString::number(value);
}

QString oracleNumberText(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return value > 0 ? QStringLiteral("~") : QStringLiteral("-~");
    // Whole numbers below 1e15 go through an integer, which also turns negative zero into "0".
    // From 1e15 on, the 'g' format below switches to an exponent, giving "1E+15".
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    // Fifteen digits round the largest doubles up past the largest one, and such a text would
    // no longer read back as a number: those keep all their digits.
    QString text = QString::number(value, 'g', std::fabs(value) > 1.79769313486231e308 ? 17 : 15);
    if (text.contains(u'e'))
        return text.toUpper();
    // Oracle writes no zero before the decimal point: 0.5 becomes ".5" and -0.25 becomes "-.25".
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

QVariant parseOracleNumber(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString t = text.trimmed();
    if (t.isEmpty() || !re.match(t).hasMatch())
        invalidNumber();
    bool ok = false;
    // Whole text stays an exact 64-bit integer. When it is too large, as 9223372036854775808 is,
    // it falls through and becomes a double.
    if (!t.contains(u'.') && !t.contains(u'e') && !t.contains(u'E')) {
        const qlonglong whole = t.toLongLong(&ok);
        if (ok)
            return whole;
    }
    const double value = t.toDouble(&ok);
    if (!ok)
        invalidNumber();
    return value;
}

QString formatOracleNumber(double value, const QString& format)
{
    return NumberFormat(format).format(value);
}

NumberFormat::NumberFormat(const QString& format)
    : m_format(format)
{
    QString fmt = format;
    m_fillMode = fmt.startsWith(QLatin1String("FM"), Qt::CaseInsensitive);
    if (m_fillMode)
        fmt.remove(0, 2);
    static const QRegularExpression valid(QStringLiteral("^[09,.DGdg]+$"));
    if (fmt.isEmpty() || !valid.match(fmt).hasMatch())
        throw DbError(QStringLiteral("ORA-01481: invalid number format model"));
    // D and G become a fixed point and comma, whatever the locale. "9G990D00" turns into
    // "9,990.00", which gives the integer part "9,990", 2 decimals, 4 integer positions (the comma
    // is not one) and the first zero at index 4.
    fmt.replace(u'D', u'.').replace(u'd', u'.').replace(u'G', u',').replace(u'g', u',');
    m_point = fmt.indexOf(u'.');
    m_intPart = m_point < 0 ? fmt : fmt.left(m_point);
    m_fracDigits = m_point < 0 ? 0 : int(fmt.mid(m_point + 1).remove(u',').size());
    m_intPositions = int(QString(m_intPart).remove(u',').size());
    m_firstZero = m_intPart.indexOf(u'0');
}

QString NumberFormat::format(double value) const
{
    // Infinity (SQLite's reading of 1e999) fits no format: the '#'s say so, as for any number
    // too large for its positions.
    if (!std::isfinite(value))
        return QString(m_format.size() + 1, u'#');
    const bool negative = value < 0;
    // Rounding comes before the width test: 999.996 in "999.99" becomes "1000.00", whose four
    // integer digits exceed three positions and give '#'s.
    const QString digits = QString::number(std::fabs(value), 'f', m_fracDigits);
    const qsizetype dot = digits.indexOf(u'.');
    QString whole = dot < 0 ? digits : digits.left(dot);
    const QString frac = dot < 0 ? QString() : digits.mid(dot + 1);
    // With decimals and no '0' position, a zero integer part is left blank: 0.5 in "9.99" shows as
    // ".50" after two blanks.
    if (whole == QLatin1String("0") && m_fracDigits > 0 && m_firstZero < 0)
        whole.clear();
    if (whole.size() > m_intPositions)
        return QString(m_format.size() + 1, u'#');

    // Integer positions from the right; a '0' position forces zeros from there leftwards.
    QString body(m_intPart.size(), u' ');
    // In "9,990.00", 1234.5 fills from the right to "1,234", while 7 fills only the last position
    // and leaves blanks before it. In "0,000", 12 gives "0,012".
    int digitIndex = int(whole.size()) - 1;
    bool printed = false;
    for (qsizetype k = m_intPart.size() - 1; k >= 0; --k) {
        if (m_intPart[k] == u',') {
            // A comma shows only when a digit will stand to its left: one still to be placed, or a
            // forced zero. Otherwise it becomes a blank, so the width does not change.
            body[k] = (digitIndex >= 0 || (m_firstZero >= 0 && k > m_firstZero)) ? u',' : u' ';
            continue;
        }
        if (digitIndex >= 0) {
            body[k] = whole[digitIndex--];
            printed = true;
        } else if (m_firstZero >= 0 && k >= m_firstZero) {
            body[k] = u'0';
            printed = true;
        }
    }
    if (!printed && m_fracDigits == 0 && !body.isEmpty())
        body[body.size() - 1] = u'0';
    if (m_point >= 0)
        body += u'.' + frac;

    // The extra leading blank reserves room for the sign, so the character before the first
    // non-blank exists. The minus goes right against the number: -7 in "999" gives "  -7".
    QString result = u' ' + body;
    if (negative) {
        qsizetype first = 0;
        while (first < result.size() && result[first] == u' ')
            ++first;
        result[first - 1] = u'-';
    }
    return m_fillMode ? result.trimmed() : result;
}

bool isDateFormat(const QString& format)
{
    // TO_CHAR asks this for every row it formats: keep it free of per-call pattern building.
    QStringView bare(format);
    if (bare.startsWith(QLatin1String("FM"), Qt::CaseInsensitive))
        bare = bare.mid(2);
    // D is both the day's letter and the decimal point. Without this test "999D99" would be taken
    // for a date format.
    if (bare.contains(u'0') || bare.contains(u'9'))
        return false;
    // One date letter is enough for a yes. The format is not validated here; DateFormat's
    // constructor does that.
    for (const QChar c : bare) {
        switch (c.unicode()) {
        case 'Y': case 'y': case 'M': case 'm': case 'D': case 'd':
        case 'H': case 'h': case 'S': case 's':
            return true;
        default:
            break;
        }
    }
    return false;
}

QString formatOracleDate(const QDateTime& value, const QString& format)
{
    return DateFormat(format).format(value);
}

QDateTime parseOracleDate(const QString& text, const QString& format)
{
    if (format.isEmpty()) {
        const QDateTime stored = parseStorageDate(text.trimmed());
        if (stored.isValid())
            return stored;
        const QString t = text.trimmed();
        return parseOracleDate(t, t.size() > 10 ? QStringLiteral("DD/MM/YYYY HH24:MI:SS")
                                                : QStringLiteral("DD/MM/YYYY"));
    }
    const QDate today = QDate::currentDate();
    int year = today.year(), month = today.month(), day = 1, hour = 0, minute = 0, second = 0;
    qsizetype i = 0;
    // Only the digits 0-9 are numbers here, as for Oracle: another script's digits are
    // characters that are not numeric.
    const auto endOfInput = [] {
        throw DbError(QStringLiteral("ORA-01840: input value not long enough for date format"));
    };
    auto readNumber = [&](int maxDigits) {
        qsizetype j = i;
        while (j < text.size() && j - i < maxDigits && text[j] >= u'0' && text[j] <= u'9')
            ++j;
        if (j == i && i >= text.size())
            endOfInput();
        if (j == i)
            throw DbError(QStringLiteral(
                "ORA-01858: a non-numeric character was found where a numeric was expected"));
        const int value = QStringView(text).mid(i, j - i).toInt();
        i = j;
        return value;
    };
    using Element = DateFormat::Element;
    const DateFormat picture(format);
    for (const Element& e : picture.elements()) {
        if (e.field == Element::Literal) {
            // Oracle lets any punctuation stand for any other; blanks are skipped. A letter or
            // digit of quoted text is matched as itself, in any case: TO_CHAR writes it so.
            for (QChar c : e.literal) {
                if (i < text.size() && !text[i].isLetterOrNumber())
                    ++i;
                else if (i < text.size() && c.isLetterOrNumber() && text[i].toCaseFolded() == c.toCaseFolded())
                    ++i;
                else if (i >= text.size() && !c.isSpace())
                    endOfInput();
                else if (!c.isSpace())
                    literalMismatch();
            }
            continue;
        }
        const DateFieldRule& rule = dateFieldRule(e.field);
        const int value = readNumber(rule.digits);
        if (value < rule.low || value > rule.high)
            throw DbError(QString::fromLatin1(rule.error));
        switch (e.field) {
        case Element::Year4: year = value; break;
        case Element::Year2: year = 2000 + value; break;
        case Element::Month: month = value; break;
        case Element::Day: day = value; break;
        case Element::Hour24: hour = value; break;
        // Without a meridian indicator the hour is before noon: 12 is midnight.
        case Element::Hour12: hour = value % 12; break;
        case Element::Minute: minute = value; break;
        default: second = value; break;
        }
    }
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i < text.size())
        throw DbError(QStringLiteral("ORA-01830: date format picture ends before converting entire input string"));
    if (day > QDate(year, month, 1).daysInMonth())
        throw DbError(QStringLiteral("ORA-01839: date not valid for month specified"));
    return localDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

} // namespace r14::db
