/*
 * Edits a number as plain text and paints it with the locale's separators once the focus is gone.
 * The text is the only store of the value: TextToValue and FormatValue convert between the two,
 * and setters, entry and painting go through them. Keys, drops and the context menu run inside
 * KeepWithinBox, which undoes a change that overflows the box; HandleKey sorts the keys and
 * KeyPress applies the number rules. FEntered ties the focus events together, so an entry lasts
 * through window switches until CheckRange passes on leaving or the control is hidden.
 */
#include "forms/num_edit.h"

#include "platform/widgets/beep.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace r14::forms {

namespace {

constexpr QChar kMinus = u'-';
constexpr QChar kBackspace = u'\b';
// QLineEdit keeps this many pixels between its contents rectangle and the text.
constexpr int kLineEditTextMargin = 2;

QChar decimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

// The value as the edit holds it: finite, an infinity cut to the largest double, NaN as 0.
double finiteValue(double value)
{
    // NaN needs its own test because it compares false with both bounds and std::clamp would
    // return it unchanged.
    if (std::isnan(value))
        return 0;
    return std::clamp(value, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isClipboardKey(const QKeyEvent* event)
{
    return event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste)
           || event->matches(QKeySequence::Cut);
}

// The character a key types, as the filter sees it: control characters for Backspace, Enter,
// Esc and Ctrl+letter; null for keys that type nothing (arrows, Delete, F-keys), which the
// edit handles as usual.
QChar typedCharacter(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        return kBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(u'\r');
    case Qt::Key_Escape:
        return QChar(0x1b);
    default:
        break;
    }
    // Ctrl with Alt is left out because some keyboards report AltGr that way, and it types real
    // characters. Ctrl+Z becomes 26, the classic control code, and so counts as below 0x20 in
    // event() and KeyPress.
    const auto mods = event->modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && event->key() >= Qt::Key_A
        && event->key() <= Qt::Key_Z)
        return QChar(char16_t(event->key() - Qt::Key_A + 1));
    const QString text = event->text();
    if (!text.isEmpty() && text.front().isPrint())
        return text.front();
    return {};
}

} // namespace

TNumEdit::TNumEdit(QWidget* AOwner)
    : QLineEdit(AOwner)
{
    QLineEdit::setAlignment(FAlignment | Qt::AlignVCenter);
}

void TNumEdit::SetAlignment(Qt::Alignment alignment)
{
    // Vertical bits are dropped before the comparison, since the text is always centred
    // vertically.
    alignment &= Qt::AlignHorizontal_Mask;
    if (alignment == FAlignment)
        return;
    FAlignment = alignment;
    QLineEdit::setAlignment(FAlignment | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::SetDecimals(int decimals)
{
    // The digits cut here are lost for good, because the value lives in the text: 12.34 set to 0
    // decimals and back to 2 reads 12.00.
    const double value = Value();
    // Clamped before the cast, as 256 would otherwise wrap to 0 in a quint8.
    FDecimals = quint8(std::clamp(decimals, 0, 255));
    RewriteText(value);
}

void TNumEdit::SetShowSeparator(bool show)
{
    if (show == FShowSeparator)
        return;
    FShowSeparator = show;
    update();
}

void TNumEdit::SetValue(double value)
{
    RewriteText(value);
}

void TNumEdit::RewriteText(double value)
{
    setText(FormatValue(finiteValue(value), FDecimals, false));
    // setText drops the selection; selecting all again lets the next typed digit replace the new
    // value.
    if (hasFocus())
        selectAll();
    update();
}

QString TNumEdit::FaceText() const
{
    // The face is rounded to the set decimals while the text is not: a pasted 1.239 is painted as
    // 1.24 with 2 decimals, yet Value() still gives 1.239.
    return FormatValue(Value(), FDecimals, FShowSeparator);
}

double TNumEdit::TextToValue(const QString& text)
{
    const QChar separator = decimalSeparator();
    // The leading zero makes an empty text read as 0 and a text that starts with the separator,
    // such as ",5" in a comma locale, read as 0.5. It also lets the sign test below recognise a
    // lone minus, which stays a plain 0.
    QString digits = QStringLiteral("0");
    bool separatorSeen = false;
    for (const QChar c : text) {
        if (isDigit(c)) {
            digits += c;
        } else if (c == separator && !separatorSeen) {
            separatorSeen = true;
            digits += u'.';
        }
    }
    // C locale: the separator was written as '.'. Too many digits overflow to infinity, of
    // which the largest double is the nearest value.
    double value = digits.toDouble();
    if (!std::isfinite(value))
        value = std::numeric_limits<double>::max();
    if (digits != u"0" && text.startsWith(kMinus))
        value = -value;
    return value;
}

QString TNumEdit::FormatValue(double value, int decimals, bool thousandsSeparators)
{
    QLocale locale;
    auto options = locale.numberOptions();
    if (thousandsSeparators)
        options &= ~QLocale::OmitGroupSeparator;
    else
        options |= QLocale::OmitGroupSeparator;
    locale.setNumberOptions(options);
    value = finiteValue(value);
    if (value == 0)
        value = 0; // no "-0,00"
    // With 2 decimals, -0.004 first comes out as minus zero. Reading that text back gives a value
    // equal to 0, so the sign is removed and "0.00" remains.
    QString text = locale.toString(value, 'f', decimals);
    // A value that rounds to zero must not keep its sign either.
    if (text.startsWith(locale.negativeSign()) && TextToValue(text) == 0)
        text.remove(0, locale.negativeSign().size());
    return text;
}

int TNumEdit::Caret() const
{
    // A selection made backwards has its cursor at the start and one made forwards at the end;
    // typing replaces from the start in both cases.
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

bool TNumEdit::WholeTextSelected() const
{
    // An empty text counts as wholly selected, which is how KeyPress lets a minus begin a number
    // in an empty edit.
    return selectedText().size() == text().size();
}

void TNumEdit::Refuse()
{
    r14::widgets::beep();
}

bool TNumEdit::event(QEvent* event)
{
    // Keys that type no accepted character (Enter, Esc, Ctrl+letters other than the
    // clipboard's) are left to the window's shortcuts first, as menu shortcuts come before a
    // control's keys: Ctrl+Z in a window's menu must not become the edit's undo.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QChar typed = typedCharacter(key);
        if (!isClipboardKey(key) && !typed.isNull() && typed.unicode() < 0x20 && typed != kBackspace) {
            // Ignoring the event while returning true keeps QLineEdit from claiming the key, so Qt
            // goes on to look for a matching shortcut.
            event->ignore();
            return true;
        }
    }
    return QLineEdit::event(event);
}

QRect TNumEdit::TextArea(const QStyleOptionFrame& panel) const
{
    return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
}

bool TNumEdit::TextFits(const QString& text) const
{
    // In a text area 100 pixels wide a text of up to 95 pixels fits: 95 plus the caret is 96, and
    // the margins take the other 4.
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    // QLineEdit scrolls once the text and the one-pixel caret pass its margins.
    return fontMetrics().horizontalAdvance(text) + 1 <= TextArea(panel).width() - 2 * kLineEditTextMargin;
}

void TNumEdit::KeepWithinBox(const std::function<void()>& change)
{
    const QString before = text();
    const int caret = cursorPosition();
    const int selectedFrom = selectionStart();
    const int selectedLength = int(selectedText().size());
    change();
    const QString after = text();
    // A key that KeyPress refused left the text unchanged and returns here, so it beeps once, not
    // twice. The last test lets a text that was already too wide be shortened step by step.
    if (after == before || TextFits(after)
        || fontMetrics().horizontalAdvance(after) <= fontMetrics().horizontalAdvance(before))
        return;
    setText(before);
    // A cursor at the start means the selection ran backwards. The negative length restores that
    // direction: characters 1 to 3 come back as setSelection(3, -2), with the cursor at 1.
    if (selectedLength > 0 && caret == selectedFrom)
        setSelection(selectedFrom + selectedLength, -selectedLength);
    else if (selectedLength > 0)
        setSelection(selectedFrom, selectedLength);
    else
        setCursorPosition(caret);
    Refuse();
}

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    KeepWithinBox([&] { HandleKey(event); });
}

void TNumEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // QLineEdit opens its menu and returns at once; run here, its Paste, Undo and Redo can be
    // checked like typing.
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    KeepWithinBox([&] { menu->exec(event->globalPos()); });
}

void TNumEdit::dropEvent(QDropEvent* event)
{
    KeepWithinBox([&] { QLineEdit::dropEvent(event); });
}

void TNumEdit::HandleKey(QKeyEvent* event)
{
    // Tested first, since Ctrl+C would otherwise arrive in KeyPress as a control character and be
    // refused.
    if (isClipboardKey(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar key = typedCharacter(event);
    if (key.isNull() || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Accepted even when the key is then refused, so Enter or Esc arriving here beeps and does not
    // travel on to the dialog.
    event->accept();
    if (KeyPress(key) == KeyResult::Default)
        QLineEdit::keyPressEvent(event);
}

TNumEdit::KeyResult TNumEdit::KeyPress(QChar key)
{
    const QChar separator = decimalSeparator();
    if (key == u'.' || key == u',')
        key = separator;

    if (!isDigit(key) && key != separator && key != kMinus && key != kBackspace) {
        Refuse();
        return KeyResult::Handled;
    }
    const QString current = text();
    const int caret = Caret();
    // Nothing may go in front of the minus sign: a 5 typed there would give "5-12", which
    // TextToValue reads as 512. The minus key itself is let through to toggle the sign.
    if (key != kMinus && Value() < 0 && caret == 0 && !hasSelectedText()) {
        Refuse();
        return KeyResult::Handled;
    }
    if (key == separator && FDecimals == 0) {
        Refuse();
        return KeyResult::Handled;
    }
    if (key == kBackspace)
        return KeyResult::Default;

    const bool wholeSelected = WholeTextSelected();
    if (key == kMinus) {
        if (wholeSelected) {
            insert(QString(key));
            return KeyResult::Handled;
        }
        // A zero or a lone minus has no sign to toggle. A negative value guarantees that the text
        // begins with the minus, so dropping one character is enough.
        const double value = Value();
        QString toggled;
        if (value > 0)
            toggled = kMinus + current;
        else if (value < 0)
            toggled = current.mid(1);
        else
            return KeyResult::Handled;
        setText(toggled);
        // Beside the same digit as before.
        setCursorPosition(std::max(0, caret + int(toggled.size() - current.size())));
        return KeyResult::Handled;
    }

    const int separatorAt = current.indexOf(separator);
    if (key == separator) {
        // A second separator is not inserted; the key moves the caret to the first decimal
        // instead.
        if (separatorAt >= 0 && !wholeSelected) {
            setCursorPosition(separatorAt + 1);
            return KeyResult::Handled;
        }
        // The digits behind the caret become the decimals, so the surplus is cut first: with 2
        // decimals and the caret after the 1, "12345" becomes "123" and then "1,23" in a comma
        // locale.
        if (!wholeSelected && current.size() - caret > FDecimals) {
            setText(current.left(caret + FDecimals));
            setCursorPosition(caret);
        }
        insert(QString(key));
        return KeyResult::Handled;
    }

    // A digit. The decimal part never grows beyond Decimals(): typed inside a full decimal
    // part it pushes the last decimal out; typed at its end it is refused.
    if (separatorAt >= 0 && caret > separatorAt && !hasSelectedText()
        && current.size() - separatorAt - 1 >= FDecimals) {
        if (caret >= current.size()) {
            Refuse();
            return KeyResult::Handled;
        }
        // With 2 decimals, a 9 typed right after the separator of "1,23" gives "1,92" and leaves
        // the caret behind the 9.
        QString shifted = current.left(current.size() - 1);
        shifted.insert(caret, key);
        setText(shifted);
        setCursorPosition(caret + 1);
        return KeyResult::Handled;
    }
    // A selected stretch also ends here: the digit replaces at least one character, so a full
    // decimal part cannot grow.
    insert(QString(key));
    return KeyResult::Handled;
}

void TNumEdit::focusInEvent(QFocusEvent* event)
{
    const bool entering = !FEntered;
    if (entering) {
        FEntered = true;
        // Entering rounds the value itself, not just its display: a text with more decimals than
        // allowed is rewritten with the set number.
        setText(FormatValue(Value(), FDecimals, false));
    }
    QLineEdit::focusInEvent(event);
    if (entering) {
        emit OnEnter();
        // Selected after OnEnter, so the selection covers whatever text its handlers left behind.
        selectAll();
        // The mouse press is delivered after this event and would clear the selection, so
        // mousePressEvent has to repeat it.
        FSelectOnClick = event->reason() == Qt::MouseFocusReason;
    }
    update();
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    FSelectOnClick = false;
    update();
    const auto reason = event->reason();
    if (!FEntered || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (CheckRange()) {
        // Cleared before the signal, so a handler that puts the focus back starts a new entry.
        // After a failed check the flag stays set and OnExit is not emitted.
        FEntered = false;
        emit OnExit();
    }
}

void TNumEdit::hideEvent(QHideEvent* event)
{
    FEntered = false;
    FSelectOnClick = false;
    QLineEdit::hideEvent(event);
}

bool TNumEdit::CheckRange()
{
    const double value = Value();
    // Both bounds belong to the range: with 0 and 10, a 10 passes and 10.5 does not.
    if (!HasRange() || (FMinValue <= value && value <= FMaxValue))
        return true;
    if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::OnOutOfRange)))
        emit OnOutOfRange(this);
    else
        Refuse();
    // Still entered: taking the focus back is not a new entry.
    setFocus(Qt::OtherFocusReason);
    selectAll();
    return false;
}

void TNumEdit::mousePressEvent(QMouseEvent* event)
{
    // The base class runs first because it places the caret and would undo an earlier selection.
    QLineEdit::mousePressEvent(event);
    if (FSelectOnClick && event->button() == Qt::LeftButton)
        selectAll();
    FSelectOnClick = false;
}

void TNumEdit::paintEvent(QPaintEvent* event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect area = TextArea(panel);
    const QString face = FaceText();
    const int width = fontMetrics().horizontalAdvance(face);
    const int margin = kLineEditTextMargin + (hasFrame() ? 1 : 0);
    int x = area.left() + margin;
    if (FAlignment & Qt::AlignRight)
        x = area.right() - width - margin - 1;
    else if (FAlignment & Qt::AlignHCenter)
        x = (area.left() + area.right() - width) / 2;

    // The thousands separators can make the face wider than the text that TextFits measured, so
    // drawing is clipped to the text area.
    painter.setClipRect(area);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::Text));
    painter.drawText(QRect(x, area.top(), width + 1, area.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, face);
}

} // namespace r14::forms
