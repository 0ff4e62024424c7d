#include "platform/widgets/typed_date_edit.h"

#include "platform/widgets/beep.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace r14::widgets {

namespace {

bool isPlain(const QKeyEvent& key)
{
    return !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

MaskedDateEdit::MaskedDateEdit(DateMask::Kind kind, QWidget* parent)
    : QLineEdit(parent)
    , m_mask(kind)
{
    setInputMask(m_mask.inputMask());
    const QDate today = QDate::currentDate();
    setValue(kind == DateMask::Kind::Date ? QDateTime(today, QTime(0, 0))
                                          : QDateTime::currentDateTime());
    connect(this, &QLineEdit::textEdited, this, &MaskedDateEdit::onTextEdited);
}

void MaskedDateEdit::setValue(const QDateTime& value)
{
    if (!value.isValid())
        return;
    m_value = value;
    // A new value keeps the caret where typing goes on; unfocused fields type from the start.
    const int caret = hasFocus() ? cursorPosition() : 0;
    setText(m_mask.textOf(value));
    setCursorPosition(caret);
    setRefused(false);
}

void MaskedDateEdit::setCalendarPopup(bool enable)
{
    if (enable == calendarPopup())
        return;
    if (!enable) {
        delete m_calendarAction;
        m_calendarAction = nullptr;
        return;
    }
    const QIcon icon = QIcon::fromTheme(QStringLiteral("x-office-calendar"),
                                        style()->standardIcon(QStyle::SP_ArrowDown));
    m_calendarAction = addAction(icon, QLineEdit::TrailingPosition);
    m_calendarAction->setObjectName(QStringLiteral("calendarButton"));
    connect(m_calendarAction, &QAction::triggered, this, &MaskedDateEdit::showCalendar);
}

QCalendarWidget* MaskedDateEdit::calendarWidget() const
{
    return m_calendarPopup && m_calendarPopup->isVisible() ? m_calendar : nullptr;
}

void MaskedDateEdit::showCalendar()
{
    if (!m_calendarPopup) {
        m_calendarPopup = new QFrame(this, Qt::Popup);
        m_calendarPopup->setFrameShape(QFrame::Box);
        auto* layout = new QVBoxLayout(m_calendarPopup);
        layout->setContentsMargins(1, 1, 1, 1);
        m_calendar = new QCalendarWidget(m_calendarPopup);
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        layout->addWidget(m_calendar);
        // A date picked keeps the time of day the field holds.
        connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate date) {
            m_calendarPopup->hide();
            setValue(QDateTime(date, m_value.time()));
        });
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate date) {
            m_calendarPopup->hide();
            setValue(QDateTime(date, m_value.time()));
        });
    }
    const auto typed = m_mask.read(displayText());
    m_calendar->setSelectedDate(typed ? typed->date() : m_value.date());
    m_calendarPopup->adjustSize();
    m_calendarPopup->move(mapToGlobal(QPoint(0, height())));
    m_calendarPopup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void MaskedDateEdit::keyPressEvent(QKeyEvent* event)
{
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    if (calendarPopup() && (event->key() == Qt::Key_F4 || altDown)) {
        showCalendar();
        return;
    }
    if (isPlain(*event)) {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_PageUp: step(1); return;
        case Qt::Key_Down:
        case Qt::Key_PageDown: step(-1); return;
        default: break;
        }
        const QString typed = event->text();
        if (typed.size() == 1 && typed[0].isDigit()) {
            typeDigit(event);
            return;
        }
        if (typed.size() == 1 && typed[0].isPrint() && !typed[0].isLetterOrNumber()) {
            typeSeparator();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void MaskedDateEdit::typeDigit(QKeyEvent* event)
{
    const int from = hasSelectedText() ? selectionStart() : cursorPosition();
    const int landing = m_mask.inputPositionFrom(from);
    if (landing < 0) {
        beep(); // past the last digit: nothing to replace
        return;
    }
    if (const auto part = m_mask.partBegunAt(landing); part && !hasSelectedText()) {
        // Blanked through the mask's own editing, so undo and textEdited see it as typed.
        setSelection(part->start, part->length);
        del();
        setCursorPosition(landing);
    }
    QLineEdit::keyPressEvent(event);
}

void MaskedDateEdit::typeSeparator()
{
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    // Right after a separator of the mask (or at the start) it is the mask's own: dropped.
    const int section = caret > 0 ? m_mask.sectionContaining(caret - 1) : -1;
    if (section < 0)
        return;
    // Inside a section it closes the section with what was typed so far: "2/" is day 02, and a
    // year closed after two digits keeps them alone ("26__", this century).
    const DateMask::Span span = DateMask::span(section);
    QString digits = displayText().mid(span.start, caret - span.start);
    digits.remove(DateMask::kBlank);
    if (section != DateMask::Year && !digits.isEmpty())
        digits = digits.rightJustified(span.length, u'0');
    setSelection(span.start, span.length);
    insert(digits);
    const int next = m_mask.inputPositionFrom(span.start + span.length);
    setCursorPosition(next < 0 ? displayText().size() : next);
    onTextEdited();
}

void MaskedDateEdit::step(int steps)
{
    const auto typed = m_mask.read(displayText());
    if (!typed) {
        beep();
        return;
    }
    const int caret = cursorPosition();
    const int section = m_mask.sectionAt(caret);
    setValue(DateMask::stepped(*typed, section < 0 ? DateMask::Day : section, steps));
    setCursorPosition(caret);
}

void MaskedDateEdit::onTextEdited()
{
    // The value changes when the field is left; until then it is the one held before.
    const auto typed = m_mask.read(displayText());
    // A whole text that names no date shows so at once; a text still being typed waits for
    // the field to be left.
    if (typed)
        setRefused(false);
    else if (DateMask::isComplete(displayText()))
        setRefused(true);
}

void MaskedDateEdit::setRefused(bool refused)
{
    if (refused == m_refused)
        return;
    m_refused = refused;
    QPalette look = palette();
    const QColor text =
        refused ? QColor(200, 0, 0) : QApplication::palette(this).color(QPalette::Text);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        look.setColor(group, QPalette::Text, text);
    setPalette(look);
}

void MaskedDateEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (std::exchange(m_refocusing, false))
        return;
    // Focus given by code (a message that names this field) types from the start, as Tab does.
    if (event->reason() == Qt::OtherFocusReason) {
        deselect();
        setCursorPosition(0);
    }
}

void MaskedDateEdit::focusOutEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    if (const auto typed = m_mask.read(displayText())) {
        setValue(*typed); // the text as read: "26" becomes 2026, blank seconds 00
        QLineEdit::focusOutEvent(event);
        return;
    }
    setRefused(true);
    beep();
    const int caret = cursorPosition();
    QLineEdit::focusOutEvent(event);
    m_refocusing = true;
    setFocus(Qt::OtherFocusReason);
    setCursorPosition(caret);
}

void MaskedDateEdit::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus() || event->angleDelta().y() == 0) {
        QLineEdit::wheelEvent(event);
        return;
    }
    step(event->angleDelta().y() > 0 ? 1 : -1);
    event->accept();
}

DateEdit::DateEdit(QWidget* parent)
    : MaskedDateEdit(DateMask::Kind::Date, parent)
{
}

void DateEdit::setDate(const QDate& date)
{
    setValue(QDateTime(date, QTime(0, 0)));
}

DateTimeEdit::DateTimeEdit(QWidget* parent)
    : MaskedDateEdit(DateMask::Kind::DateTime, parent)
{
}

void DateTimeEdit::setDateTime(const QDateTime& dateTime)
{
    setValue(dateTime);
}

} // namespace r14::widgets
