#include "platform/db/oracle_format.h"

#include "platform/db/db_error.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>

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

// One element of a date format: a field code, or literal text.
struct DateElement
{
    enum Field { Literal, Year4, Year2, Month, Day, Hour24, Hour12, Minute, Second };
    Field field = Literal;
    QString literal;
};

QList<DateElement> parseDateFormat(const QString& format)
{
    static const struct
    {
        const char* code;
        DateElement::Field field;
    } codes[] = {
        {"YYYY", DateElement::Year4}, {"HH24", DateElement::Hour24}, {"HH12", DateElement::Hour12},
        {"YY", DateElement::Year2},   {"MM", DateElement::Month},    {"DD", DateElement::Day},
        {"HH", DateElement::Hour12},  {"MI", DateElement::Minute},   {"SS", DateElement::Second},
    };
    QList<DateElement> out;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        if (c == u'"') {
            const qsizetype close = format.indexOf(u'"', i + 1);
            if (close < 0)
                badDateFormat();
            out.append(DateElement{DateElement::Literal, format.mid(i + 1, close - i - 1)});
            i = close + 1;
            continue;
        }
        if (c.isLetterOrNumber()) {
            bool found = false;
            for (const auto& code : codes) {
                const QLatin1String text(code.code);
                if (format.mid(i, text.size()).compare(text, Qt::CaseInsensitive) == 0) {
                    out.append(DateElement{code.field, QString()});
                    i += text.size();
                    found = true;
                    break;
                }
            }
            if (!found)
                badDateFormat();
            continue;
        }
        out.append(DateElement{DateElement::Literal, QString(c)});
        ++i;
    }
    return out;
}

// Digits at text[from, from + count) as a number; -1 when any is not a digit.
int digitsAt(const QString& text, qsizetype from, int count)
{
    int value = 0;
    for (int k = 0; k < count; ++k) {
        const char16_t c = text[from + k].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

QString pad(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

QString storageDateText(const QDateTime& value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool looksLikeStorageDate(const QString& text)
{
    if (text.size() != 19 || text[4] != u'-' || text[7] != u'-' || text[10] != u' '
        || text[13] != u':' || text[16] != u':')
        return false;
    for (qsizetype k : {0, 5, 8, 11, 14, 17}) {
        if (digitsAt(text, k, k == 0 ? 4 : 2) < 0)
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
    static QHash<qint64, int> offsets;
    const qint64 hourKey = date.toJulianDay() * 24 + time.hour();
    auto it = offsets.constFind(hourKey);
    if (it == offsets.constEnd()) {
        const QDateTime probe(date, QTime(time.hour(), 0));
        // An hour that does not exist locally (a daylight-saving gap) keeps Qt's own handling.
        if (probe.time().hour() != time.hour() || offsets.size() > 100000)
            return QDateTime(date, time);
        it = offsets.insert(hourKey, probe.offsetFromUtc());
    }
    return QDateTime(date, time, Qt::OffsetFromUTC, *it);
}

QDateTime parseStorageDate(const QString& text)
{
    // The shapes the database itself stores, read without a regular expression: this runs
    // for every date cell of a result.
    if (text.size() == 19 || text.size() == 10) {
        const int y = digitsAt(text, 0, 4), mo = digitsAt(text, 5, 2), d = digitsAt(text, 8, 2);
        if (text[4] == u'-' && text[7] == u'-' && y >= 0 && mo >= 0 && d >= 0) {
            int h = 0, mi = 0, se = 0;
            if (text.size() == 19) {
                h = digitsAt(text, 11, 2);
                mi = digitsAt(text, 14, 2);
                se = digitsAt(text, 17, 2);
                if ((text[10] != u' ' && text[10] != u'T') || text[13] != u':' || text[16] != u':'
                    || h < 0 || mi < 0 || se < 0)
                    return {};
            }
            const QDate date(y, mo, d);
            const QTime time(h, mi, se);
            return date.isValid() && time.isValid() ? localDateTime(date, time) : QDateTime();
        }
    }
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3})\\d*)?)?)?$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return {};
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QString ms = m.captured(7);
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
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    QString text = QString::number(value, 'g', 15);
    if (text.contains(u'e'))
        return text.toUpper();
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

QVariant parseOracleNumber(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString t = text.trimmed();
    if (t.isEmpty() || !re.match(t).hasMatch())
        invalidNumber();
    bool ok = false;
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
    QString fmt = format;
    const bool fillMode = fmt.startsWith(QLatin1String("FM"), Qt::CaseInsensitive);
    if (fillMode)
        fmt.remove(0, 2);
    static const QRegularExpression valid(QStringLiteral("^[09,.DGdg]+$"));
    if (fmt.isEmpty() || !valid.match(fmt).hasMatch())
        throw DbError(QStringLiteral("ORA-01481: invalid number format model"));
    fmt.replace(u'D', u'.').replace(u'd', u'.').replace(u'G', u',').replace(u'g', u',');
    const qsizetype point = fmt.indexOf(u'.');
    const QString intPart = point < 0 ? fmt : fmt.left(point);
    const QString fracPart = point < 0 ? QString() : fmt.mid(point + 1).remove(u',');
    const int fracDigits = int(fracPart.size());
    const int intPositions = int(QString(intPart).remove(u',').size());

    const bool negative = value < 0;
    const QString digits = QString::number(std::fabs(value), 'f', fracDigits);
    QString whole = digits.section(u'.', 0, 0);
    const QString frac = digits.section(u'.', 1, 1);
    if (whole == QLatin1String("0") && fracDigits > 0 && intPart.indexOf(u'0') < 0)
        whole.clear();
    if (whole.size() > intPositions)
        return QString(format.size() + 1, u'#');

    // Integer positions from the right; a '0' position forces zeros from there leftwards.
    const qsizetype firstZero = intPart.indexOf(u'0');
    QString body;
    int digitIndex = int(whole.size()) - 1;
    bool printed = false;
    for (qsizetype k = intPart.size() - 1; k >= 0; --k) {
        const QChar f = intPart[k];
        if (f == u',') {
            body.prepend((digitIndex >= 0 || (firstZero >= 0 && k > firstZero)) ? u',' : u' ');
            continue;
        }
        if (digitIndex >= 0) {
            body.prepend(whole[digitIndex--]);
            printed = true;
        } else if (firstZero >= 0 && k >= firstZero) {
            body.prepend(u'0');
            printed = true;
        } else {
            body.prepend(u' ');
        }
    }
    if (!printed && fracDigits == 0)
        body[body.size() - 1] = u'0';
    if (point >= 0)
        body += u'.' + frac;

    QString result = u' ' + body;
    if (negative) {
        qsizetype first = 0;
        while (first < result.size() && result[first] == u' ')
            ++first;
        result[first - 1] = u'-';
    }
    return fillMode ? result.trimmed() : result;
}

bool isDateFormat(const QString& format)
{
    // TO_CHAR asks this for every row it formats: keep it free of per-call pattern building.
    QStringView bare(format);
    if (bare.startsWith(QLatin1String("FM"), Qt::CaseInsensitive))
        bare = bare.mid(2);
    if (bare.contains(u'0') || bare.contains(u'9'))
        return false;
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
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    for (const DateElement& e : parseDateFormat(format)) {
        switch (e.field) {
        case DateElement::Literal: out += e.literal; break;
        case DateElement::Year4: out += pad(d.year(), 4); break;
        case DateElement::Year2: out += pad(d.year() % 100, 2); break;
        case DateElement::Month: out += pad(d.month(), 2); break;
        case DateElement::Day: out += pad(d.day(), 2); break;
        case DateElement::Hour24: out += pad(t.hour(), 2); break;
        case DateElement::Hour12: out += pad(t.hour() % 12 == 0 ? 12 : t.hour() % 12, 2); break;
        case DateElement::Minute: out += pad(t.minute(), 2); break;
        case DateElement::Second: out += pad(t.second(), 2); break;
        }
    }
    return out;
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
    auto readNumber = [&](int maxDigits) {
        qsizetype j = i;
        while (j < text.size() && j - i < maxDigits && text[j].isDigit())
            ++j;
        if (j == i)
            literalMismatch();
        const int value = text.mid(i, j - i).toInt();
        i = j;
        return value;
    };
    for (const DateElement& e : parseDateFormat(format)) {
        switch (e.field) {
        case DateElement::Literal:
            // Oracle lets any punctuation stand for any other; blanks are skipped.
            for (QChar c : e.literal) {
                if (i < text.size() && !text[i].isLetterOrNumber())
                    ++i;
                else if (!c.isSpace())
                    literalMismatch();
            }
            break;
        case DateElement::Year4: year = readNumber(4); break;
        case DateElement::Year2: year = 2000 + readNumber(2); break;
        case DateElement::Month: month = readNumber(2); break;
        case DateElement::Day: day = readNumber(2); break;
        case DateElement::Hour24: hour = readNumber(2); break;
        case DateElement::Hour12: hour = readNumber(2) % 12; break;
        case DateElement::Minute: minute = readNumber(2); break;
        case DateElement::Second: second = readNumber(2); break;
        }
    }
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i < text.size())
        throw DbError(QStringLiteral("ORA-01830: date format picture ends before converting entire input string"));
    if (month < 1 || month > 12)
        throw DbError(QStringLiteral("ORA-01843: not a valid month"));
    if (day < 1 || day > QDate(year, month, 1).daysInMonth())
        throw DbError(QStringLiteral("ORA-01847: day of month must be between 1 and last day of month"));
    if (hour > 23)
        throw DbError(QStringLiteral("ORA-01850: hour must be between 0 and 23"));
    if (minute > 59)
        throw DbError(QStringLiteral("ORA-01851: minutes must be between 0 and 59"));
    if (second > 59)
        throw DbError(QStringLiteral("ORA-01852: seconds must be between 0 and 59"));
    return localDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

} // namespace r14::db
