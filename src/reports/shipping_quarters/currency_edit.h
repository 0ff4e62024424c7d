#pragma once

#include "forms/num_edit.h"

namespace r14::shipping {

// The report form's numeric filter fields: whole numbers (display format "0"), no thousands
// separators, and an empty face for the value 0 while the field is not being edited, so an
// unused filter looks blank. The text itself still holds the digits ("0" after a reset), and
// Value() reads it as TNumEdit does. Editing, the key filter and the exit signal are
// TNumEdit's.
class TCurrencyEdit : public r14::forms::TNumEdit
{
    Q_OBJECT

public:
    explicit TCurrencyEdit(QWidget* AOwner = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace r14::shipping
