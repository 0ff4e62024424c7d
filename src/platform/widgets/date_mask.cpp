/*
 * Converts between the fixed-position text of a date field and a QDateTime, and tells which
 * section of that text a position belongs to. Reading and the position lookups share one table of
 * section spans, of which the date-only kind uses the first three. read() collects the digits
 * section by section, fills in what may be left out and then has QDate and QTime judge the
 * numbers. The object holds nothing but its kind, so callers pass in text, positions and values
 * each time.
 */
#include "platform/widgets/date_mask.h"

#include <array>

namespace r14::widgets {

namespace {

// Where each section stands in "dd/MM/yyyy HH:mm:ss".
constexpr std::array<DateMask::Span, 6> kSections{
    {{0, 2}, {3, 2}, {6, 4}, {11, 2}, {14, 2}, {17, 2}}};

// The digits of a section and how many there are; nothing when blanks stand between digits.
std::optional<std::pair<int, int>> sectionDigits(const QString& text, const DateMask::Span& span)
{
    // This also keeps text[i] in range; the empty text that textOf() gives for an invalid value
    // ends here.
    if (text.size() < span.start + span.length)
        return std::nullopt;
    int value = 0;
    int digits = 0;
    bool blankSeen = false;
    for (int i = span.start; i < span.start + span.length; ++i) {
        const QChar c = text[i];
        if (c.isDigit()) {
            // "_5" (the first digit erased) still reads, "2_6_" does not.
            if (blankSeen && digits > 0)
                return std::nullopt;
            value = value * 10 + c.digitValue();
            ++digits;
        } else if (c == DateMask::kBlank || c == u' ') {
            blankSeen = true;
        } else {
            return std::nullopt;
        }
    }
    // An all-blank section gives {0, 0} but a typed "00" gives {0, 2}, so read() can tell left out
    // from zero.
    return std::pair{value, digits};
}

} // namespace

QString DateMask::inputMask() const
{
    return m_kind == Kind::Date ? QStringLiteral("99/99/9999;_")
                                : QStringLiteral("99/99/9999 99:99:99;_");
}

QString DateMask::displayFormat() const
{
    return m_kind == Kind::Date ? QStringLiteral("dd/MM/yyyy")
                                : QStringLiteral("dd/MM/yyyy HH:mm:ss");
}

QString DateMask::textOf(const QDateTime& value) const
{
    return value.isValid() ? value.toString(displayFormat()) : QString();
}

std::optional<QDateTime> DateMask::read(const QString& text) const
{
    int fields[6] = {0, 0, 0, 0, 0, 0};
    for (int s = 0; s < sectionCount(); ++s) {
        const auto digits = sectionDigits(text, kSections[s]);
        if (!digits)
            return std::nullopt;
        const auto [value, count] = *digits;
        if (s == Year) {
            if (count == 2)
                fields[s] = 2000 + value;
            else if (count == 4)
                fields[s] = value;
            else
                return std::nullopt;
        } else if (count == 0 && s < Hour) {
            return std::nullopt; // a day or a month must be typed
        } else {
            fields[s] = value;
        }
    }
    const QDate date(fields[Year], fields[Month], fields[Day]);
    // "0026" counts as four digits and stays year 26, which QDate accepts; the lower bound refuses
    // it.
    if (!date.isValid() || fields[Year] < 1000)
        return std::nullopt;
    QTime time(0, 0);
    if (m_kind == Kind::DateTime) {
        // QTime refuses 24:00 and 25:61; a typed time is taken only as written.
        if (!QTime::isValid(fields[Hour], fields[Minute], fields[Second]))
            return std::nullopt;
        time = QTime(fields[Hour], fields[Minute], fields[Second]);
    }
    return QDateTime(date, time);
}

bool DateMask::isComplete(const QString& text)
{
    return !text.contains(kBlank);
}

int DateMask::sectionAt(int position) const
{
    for (int s = 0; s < sectionCount(); ++s) {
        const Span& span = kSections[s];
        // The end is inclusive, yet sections never overlap because a separator stands between
        // them: Day takes positions 0 to 2, Month 3 to 5.
        if (position >= span.start && position <= span.start + span.length)
            return s;
    }
    return -1;
}

int DateMask::sectionContaining(int position) const
{
    for (int s = 0; s < sectionCount(); ++s) {
        const Span& span = kSections[s];
        if (position >= span.start && position < span.start + span.length)
            return s;
    }
    return -1;
}

DateMask::Span DateMask::span(int section)
{
    // `section` indexes the table directly, so the -1 of the lookups above must be sorted out
    // before the call.
    return kSections[section];
}

int DateMask::inputPositionFrom(int position) const
{
    for (int s = 0; s < sectionCount(); ++s) {
        const Span& span = kSections[s];
        // From a separator this moves to the next section: position 2 gives 3. Position 10 gives
        // 11 with a time, -1 without.
        if (position < span.start)
            return span.start;
        if (position < span.start + span.length)
            return position;
    }
    return -1;
}

std::optional<DateMask::Span> DateMask::partBegunAt(int position) const
{
    if (position == kSections[Year].start)
        return kSections[Year];
    if (m_kind == Kind::DateTime && position == kSections[Hour].start) {
        const Span& last = kSections[Second];
        // Runs from the hour to the end of the seconds, 17 + 2 - 11 = 8 characters, separators
        // included.
        return Span{position, last.start + last.length - position};
    }
    return std::nullopt;
}

QString DateMask::blanked(const QString& text, const Span& span)
{
    QString result = text;
    for (int i = span.start; i < span.start + span.length && i < result.size(); ++i) {
        // Only digits give way, so a span across several sections keeps its separators.
        if (result[i].isDigit())
            result[i] = kBlank;
    }
    return result;
}

QDateTime DateMask::stepped(const QDateTime& value, int section, int steps)
{
    switch (section) {
    case Day: return value.addDays(steps);
    // addMonths() and addYears() fall back to the last day of a shorter month: 31/01 plus one
    // month is 28/02 or 29/02. Time steps carry over into the date.
    case Month: return value.addMonths(steps);
    case Year: return value.addYears(steps);
    case Hour: return value.addSecs(qint64(steps) * 3600);
    case Minute: return value.addSecs(qint64(steps) * 60);
    case Second: return value.addSecs(steps);
    default: return value;
    }
}

} // namespace r14::widgets
