/*
 * Filters key presses before the date edit sees them: Tab leaves the field, and a separator the
 * mask already holds is swallowed. Other events go on to the Qt base class.
 */
#include "platform/widgets/typed_date_edit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace r14::widgets {

bool isSeparatorOnMask(const QLineEdit& line, const QKeyEvent& key)
{
    if (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    const QString typed = key.text();
    if (typed.size() != 1 || typed[0].isDigit() || !typed[0].isPrint())
        return false;
    // With a selection, typing replaces it, so its start counts as the caret.
    const int caret = line.hasSelectedText() ? line.selectionStart() : line.cursorPosition();
    const QString text = line.text();
    // In "25/11/2026" with the caret at 3, the character before is '/', so a typed '/' is dropped;
    // at 2 it is '5' and the key goes through.
    return caret > 0 && caret <= text.size() && !text[caret - 1].isDigit();
}

template <class Base>
bool TypedDateEditBase<Base>::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            // The widget's own focusNextPrevChild walks its sections; the form's Tab order
            // wants the next field.
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            // The qualified name bypasses the date edit's own override.
            this->QWidget::focusNextPrevChild(forward);
            return true;
        }
        if (isSeparatorOnMask(*this->lineEdit(), *key)) {
            key->accept();
            return true;
        }
    }
    return Base::event(event);
}

// The template's body is only in this file, so both variants are instantiated here.
template class TypedDateEditBase<QDateEdit>;
template class TypedDateEditBase<QDateTimeEdit>;

DateEdit::DateEdit(QWidget* parent)
    : TypedDateEditBase<QDateEdit>(parent)
{
}

DateTimeEdit::DateTimeEdit(QWidget* parent)
    : TypedDateEditBase<QDateTimeEdit>(parent)
{
}

} // namespace r14::widgets
