#pragma once
// Date and date-time fields typed through an input mask, the way a date is written on paper.
//
// DateEdit shows "dd/MM/yyyy", DateTimeEdit "dd/MM/yyyy HH:mm:ss". A digit typed at the caret
// replaces the digit there (the mask's separators are stepped over); a separator typed inside
// a section closes it early ("2/3/2026"), one typed where the mask already has it is dropped.
// A digit typed at the start of the year begins the year again, and one typed at the start of
// the time begins the time again, so "251126" means 25/11/2026 and "25/11/2026 8:30" means
// 08:30:00 whatever the field held before. The value (date(), dateTime()) changes when the
// field is left, not while it is typed. Leaving the field reads the text (DateMask::read):
// a text that names no real date or time is refused where it was typed: the field shows it in
// red, beeps and keeps the focus; nothing is moved to a nearby valid value. Leaving the window
// (a message box, a pop-up) is not leaving the field.
//
// Up and Down (and the mouse wheel) move the section at the caret by one day, month, year,
// hour, minute or second; F4 or Alt+Down, or the button at the right end, open a calendar.
// Focus that arrives by Tab or from code puts the caret at the start, as in a fresh form; a
// mouse click puts it where it was clicked.
//
// Supported: exactly these two layouts; a value is always a valid date (time). Not supported:
// an empty field, other display formats, minimum and maximum dates.

#include "platform/widgets/date_mask.h"

#include <QDateTime>
#include <QLineEdit>

class QCalendarWidget;
class QFrame;

namespace r14::widgets {

class MaskedDateEdit : public QLineEdit
{
    Q_OBJECT

public:
    // True while the field holds a text that was refused, or a whole text that names no date.
    bool isRefused() const { return m_refused; }
    // The calendar button and its keys (the .ui files of the forms switch it on).
    void setCalendarPopup(bool enable);
    bool calendarPopup() const { return m_calendarAction != nullptr; }
    // The calendar while it is open, else null.
    QCalendarWidget* calendarWidget() const;

protected:
    MaskedDateEdit(DateMask::Kind kind, QWidget* parent);

    QDateTime value() const { return m_value; }
    void setValue(const QDateTime& value);

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void typeDigit(QKeyEvent* event);
    void typeSeparator();
    void step(int steps);
    void showCalendar();
    void onTextEdited();
    void setRefused(bool refused);

    DateMask m_mask;
    QDateTime m_value;
    bool m_refused = false;
    bool m_refocusing = false;
    QAction* m_calendarAction = nullptr;
    QFrame* m_calendarPopup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

class DateEdit : public MaskedDateEdit
{
    Q_OBJECT

public:
    explicit DateEdit(QWidget* parent = nullptr);

    QDate date() const { return value().date(); }
    void setDate(const QDate& date);
};

class DateTimeEdit : public MaskedDateEdit
{
    Q_OBJECT

public:
    explicit DateTimeEdit(QWidget* parent = nullptr);

    QDateTime dateTime() const { return value(); }
    void setDateTime(const QDateTime& dateTime);
    QDate date() const { return value().date(); }
};

} // namespace r14::widgets
