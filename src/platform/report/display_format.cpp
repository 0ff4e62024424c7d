/*
 * Turns numbers, dates and other variants into the text a report prints. formatValue() chooses the
 * path by type: numbers go to formatNumber(), dates to formatDateTime(), and the rest stays text
 * unless it parses as a number and a format or blankWhenZero applies. formatNumber() cuts a format
 * into sections, parses each into a NumberSection and has applySection() write the digits. Parsed
 * formats and the texts of small whole numbers stay in static caches shared by later calls.
 */
#include "platform/report/display_format.h"

#include "platform/text/unwritable_chars.h"

#include <QHash>
#include <QStringList>
#include <cmath>
#include <vector>

namespace r14::report {

namespace {

// One section of a number format, ready to apply. maxFrac sets the rounding and minFrac how many
// decimals stay even when they are zeros: "0.0##" gives 1 and 3, so 2.5 keeps one decimal and
// 2.12345 is cut to 2.123.
struct NumberSection
{
    QString prefix;
    QString suffix;
    int minInt = 0;     // '0' digits before the decimal point
    int minFrac = 0;    // '0' digits after it
    int maxFrac = 0;    // '0' and '#' digits after it
    bool grouping = false;
    bool hasDigits = false;
};

// Quotes only stop a ';' inside them from splitting; they stay in the pieces because
// parseSection() interprets them. Even an empty format yields one (empty) section, which
// formatNumber() relies on when it reads sections[0].
QStringList splitSections(const QString& format)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            cur += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

NumberSection parseSection(const QString& s)
{
    NumberSection sec;
    bool inDigits = false;
    bool afterDigits = false;
    bool inFrac = false;
    QChar quote;
    for (QChar c : s) {
        QString* lit = afterDigits ? &sec.suffix : &sec.prefix;
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                *lit += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            if (inDigits)
                afterDigits = true;
            continue;
        }
        // A '.' may open the digits, so ".00" has no prefix and two decimals, but a ',' before the
        // first digit is copied as text. Once a literal has followed the digits, a later '0' or
        // '#' goes to the suffix.
        const bool digitChar = c == u'0' || c == u'#' || ((c == u',' || c == u'.') && inDigits)
            || (c == u'.' && !afterDigits);
        if (digitChar && !afterDigits) {
            inDigits = true;
            sec.hasDigits = true;
            if (c == u'.')
                inFrac = true;
            else if (c == u',')
                sec.grouping = true;
            else if (inFrac) {
                // minFrac takes the position of the last '0', so a '#' before it becomes required
                // too: "0.#0" gives 2 for both counts.
                ++sec.maxFrac;
                if (c == u'0')
                    sec.minFrac = sec.maxFrac;
            } else if (c == u'0') {
                ++sec.minInt;
            }
            continue;
        }
        if (inDigits)
            afterDigits = true;
        (afterDigits ? sec.suffix : sec.prefix) += c;
    }
    return sec;
}

QString applySection(double absValue, const NumberSection& sec, const QLocale& locale)
{
    // Digits of the rounded value, then prefix, grouped integer part, decimals and suffix
    // written into one string: totals and weights print on every line of a long report.
    const QString digits = QString::number(absValue, 'f', sec.maxFrac);
    const QStringView all(digits);
    // QString::number() writes '.' whatever the locale; the locale's own separators are put in
    // further down.
    const qsizetype dot = all.indexOf(u'.');
    QStringView intPart = dot >= 0 ? all.left(dot) : all;
    QStringView fracPart = dot >= 0 ? all.mid(dot + 1) : QStringView();
    while (fracPart.size() > sec.minFrac && fracPart.endsWith(u'0'))
        fracPart.chop(1);
    // Under "#.##" 0.5 prints without its leading zero. Zero itself loses both parts and gets a
    // single '0' back near the end.
    if (intPart == u"0" && sec.minInt == 0)
        intPart = QStringView();
    const QString group = sec.grouping ? locale.groupSeparator() : QString();
    const QString decimal = fracPart.isEmpty() ? QString() : locale.decimalPoint();

    const qsizetype zeros = qMax<qsizetype>(0, sec.minInt - intPart.size());
    const qsizetype intDigits = zeros + intPart.size();
    QString out;
    out.reserve(sec.prefix.size() + intDigits * (1 + group.size()) + decimal.size() + fracPart.size()
                + sec.suffix.size() + 1);
    out += sec.prefix;
    const bool grouped = sec.grouping && intDigits > 3;
    // Size of the leading group, counting padding zeros as digits. 1234567 has 7 digits, so first
    // is 1 and separators go before positions 1 and 4; under "0,000" the value 5 is padded to 0005
    // and gets one separator, after the first zero.
    const qsizetype first = intDigits % 3;
    for (qsizetype i = 0; i < intDigits; ++i) {
        if (grouped && i > 0 && (i - first) % 3 == 0)
            out += group;
        out += i < zeros ? QChar(u'0') : intPart[i - zeros];
    }
    if (!fracPart.isEmpty()) {
        out += decimal;
        out += fracPart;
    }
    // The hasDigits test lets a zero section of plain text, such as "-", print without a '0'
    // added.
    if (out.size() == sec.prefix.size() && sec.hasDigits)
        out += u'0';
    out += sec.suffix;
    return out;
}

// Translates a date pattern of the d/m/y/h/n/s family into Qt's.
QString qtDatePattern(const QString& format)
{
    QString out;
    // Separators leave this flag alone, so the ':' in "hh:mm" does not stop mm from meaning
    // minutes. An 'm' run clears it, so a second one reads as the month again.
    bool lastWasHour = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i).toLower();
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run).toLower() == c)
            ++run;
        switch (c.unicode()) {
        case 'd': out += QString(run, u'd'); lastWasHour = false; break;
        case 'y': out += run >= 3 ? QStringLiteral("yyyy") : QStringLiteral("yy"); lastWasHour = false; break;
        case 'h': out += QString(qMin<qsizetype>(run, 2), u'H'); lastWasHour = true; break;
        case 'n': out += QString(qMin<qsizetype>(run, 2), u'm'); lastWasHour = false; break;
        case 's': out += QString(qMin<qsizetype>(run, 2), u's'); lastWasHour = false; break;
        case 'm':
            out += QString(qMin<qsizetype>(run, 2), lastWasHour ? u'm' : u'M');
            lastWasHour = false;
            break;
        default:
            // Quoted so that Qt copies other letters instead of reading them as pattern letters,
            // as it would 'z' or 't'. The text comes from format, not from c, to keep its case.
            if (c.isLetter())
                out += u'\'' + format.mid(i, run) + u'\'';
            else
                out += format.mid(i, run);
            break;
        }
        i += run;
    }
    return out;
}

} // namespace

QString formatNumber(double value, const QString& format, const QLocale& locale)
{
    if (format.isEmpty()) {
        // Whole values in this range convert to qint64 exactly and print as plain digits; larger
        // or fractional ones take the locale's form with up to 15 significant digits.
        if (value == std::floor(value) && std::fabs(value) < 1e15) {
            // Codes, lots and sequences repeat page after page: share their texts.
            constexpr qint64 kCached = 65536;
            const qint64 whole = qint64(value);
            if (whole < 0 || whole >= kCached)
                return QString::number(whole);
            static std::vector<QString> small = std::vector<QString>(size_t(kCached));
            QString& text = small[size_t(whole)];
            if (text.isNull())
                text = QString::number(whole);
            return text;
        }
        return locale.toString(value, 'g', 15);
    }
    // Reports print the same few formats hundreds of thousands of times: parse each once.
    static QHash<QString, std::vector<NumberSection>> cache;
    auto it = cache.constFind(format);
    if (it == cache.constEnd()) {
        std::vector<NumberSection> parsed;
        const QStringList texts = splitSections(format);
        for (const QString& t : texts)
            parsed.push_back(t.isEmpty() ? NumberSection{} : parseSection(t));
        // Emptied before the insert, since clearing invalidates iterators; the insert then sets
        // `it` to a live entry.
        if (cache.size() > 256)
            cache.clear();
        it = cache.insert(format, parsed);
    }
    const std::vector<NumberSection>& sections = *it;
    // An empty section counts as not given: "0.00;;-" prints negatives through the first section
    // with a '-' in front, and zero as "-". A usable second section supplies its own sign, so
    // "0;(0)" turns -5 into "(5)".
    auto usable = [&](size_t i) { return sections.size() > i && (sections[i].hasDigits || !sections[i].prefix.isEmpty()); };
    if (value == 0 && usable(2))
        return applySection(0, sections[2], locale);
    if (value < 0) {
        if (usable(1))
            return applySection(-value, sections[1], locale);
        // With "0.00", -0.004 scales to 0.4, rounds to 0 and prints unsigned, while -0.006 scales
        // to 0.6, rounds to 1 and keeps its '-'.
        const QString text = applySection(-value, sections[0], locale);
        // "-0,000" would be misleading for a value that rounds to zero.
        return std::round(-value * std::pow(10.0, sections[0].maxFrac)) == 0 ? text : u'-' + text;
    }
    return applySection(value, sections[0], locale);
}

QString formatDateTime(const QDateTime& value, const QString& format)
{
    if (!value.isValid())
        return {};
    // The C locale keeps the day names that "ddd" or "dddd" produce the same under every running
    // locale.
    return QLocale::c().toString(value, qtDatePattern(format));
}

QString formatValue(const QVariant& value, const QString& format, bool blankWhenZero,
                    const QLocale& locale)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long: {
        const double d = value.toDouble();
        if (blankWhenZero && d == 0)
            return {};
        return formatNumber(d, format, locale);
    }
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        return formatDateTime(QDateTime(date, QTime(0, 0)),
                              format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : format);
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        QString f = format;
        // Midnight is taken as no time set, so without a format such a value prints as a date
        // alone.
        if (f.isEmpty())
            f = dt.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yyyy hh:nn:ss");
        return formatDateTime(dt, f);
    }
    default:
        break;
    }
    QString text = value.toString();
    if (!format.isEmpty() || blankWhenZero) {
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (ok) {
            if (blankWhenZero && d == 0)
                return {};
            if (!format.isEmpty())
                return formatNumber(d, format, locale);
        }
    }
    return r14::text::replaceUnwritable(text);
}

} // namespace r14::report
