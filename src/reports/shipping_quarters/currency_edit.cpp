#include "currency_edit.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace r14::shipping {

TCurrencyEdit::TCurrencyEdit(QWidget* AOwner) : TNumEdit(AOwner) {
    SetDecimals(0);
    SetShowSeparator(false);
}

void TCurrencyEdit::paintEvent(QPaintEvent* event) {
    if (hasFocus() || Value() != 0) {
        TNumEdit::paintEvent(event);
        return;
    }
    // Only the frame: a zero shows as an empty field.
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
}

}  // namespace r14::shipping
