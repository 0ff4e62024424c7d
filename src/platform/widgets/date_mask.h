#pragma once
// The masked text of a date field and what a clerk means by it.
//
// Two layouts: "dd/MM/yyyy" and "dd/MM/yyyy HH:mm:ss", typed through the input mask
// inputMask(), where '_' stands for a position not typed yet. Reading is strict: a text reads
// as a date only when the day, month and year name a real date and the time a real time;
// nothing is ever moved to a nearby valid value (31/02 stays refused, 25:61 too). What reading
// allows is what a clerk leaves out: a section closed early by a separator ("2_" is day 2), a
// two-digit year (26__ is 2026) and a time typed without its seconds or minutes (they are 0).

#include <QDateTime>
#include <QString>

#include <optional>

namespace r14::widgets {

class DateMask
{
public:
    enum class Kind
    {
        Date,
        DateTime
    };
    // The sections in the order they stand in the text.
    enum Section
    {
        Day,
        Month,
        Year,
        Hour,
        Minute,
        Second
    };

    struct Span
    {
        int start = 0;
        int length = 0;
    };

    explicit DateMask(Kind kind)
        : m_kind(kind)
    {
    }

    Kind kind() const { return m_kind; }
    QString inputMask() const;
    QString displayFormat() const;
    QString textOf(const QDateTime& value) const;

    // What the text says, or nothing when it is incomplete or names no real date or time.
    std::optional<QDateTime> read(const QString& text) const;
    // True when every position of the text is typed (no blank left).
    static bool isComplete(const QString& text);

    // The section a caret at `position` stands in (or right after), -1 when none.
    int sectionAt(int position) const;
    // The section whose characters include `position`, -1 on a separator.
    int sectionContaining(int position) const;
    static Span span(int section);
    // The first position at or after `position` that takes a digit, -1 past the last one.
    int inputPositionFrom(int position) const;
    // The part a digit typed at `position` begins again, so that what it held does not mix
    // with what is typed: the year (a two-digit year must not keep the old century's digits
    // after it) and the time (a time typed without seconds must not keep the old ones).
    std::optional<Span> partBegunAt(int position) const;
    // The text with every position of `span` blank again.
    static QString blanked(const QString& text, const Span& span);

    // `value` moved by `steps` units of `section` (days, months, years, hours, ...).
    static QDateTime stepped(const QDateTime& value, int section, int steps);

    static constexpr QChar kBlank = u'_';

private:
    int sectionCount() const { return m_kind == Kind::Date ? 3 : 6; }

    Kind m_kind;
};

} // namespace r14::widgets
