#pragma once
// Date and date-time edits that take a date typed the way it is written on paper.
//
// QDateTimeEdit moves on to the next section by itself once a section is full, and a typed
// separator moves on once more, so "25/11/2026" typed whole skipped the month and became
// another date without a word. Here a separator typed right where the mask already has one
// (the caret at the start of a section, after a separator) lands on it and is dropped; a
// separator typed inside a section still closes that section early ("2/3/2026"). Tab and
// Shift+Tab leave the edit in one press, as in every other field of a form; the sections
// stay reachable with the arrow keys.
//
// Use DateEdit and DateTimeEdit wherever QDateEdit and QDateTimeEdit would stand; a .ui file
// promotes them with the header "platform/widgets/typed_date_edit.h".

#include <QDateEdit>
#include <QDateTimeEdit>

class QKeyEvent;
class QLineEdit;

namespace r14::widgets {

// True when `key` is a typed separator that the text of `line` already holds at the caret
// (the caret, or the start of the selection, stands right after a non-digit).
bool isSeparatorOnMask(const QLineEdit& line, const QKeyEvent& key);

template <class Base>
class TypedDateEditBase : public Base
{
public:
    using Base::Base;

protected:
    bool event(QEvent* event) override;
};

class DateEdit : public TypedDateEditBase<QDateEdit>
{
public:
    explicit DateEdit(QWidget* parent = nullptr);
};

class DateTimeEdit : public TypedDateEditBase<QDateTimeEdit>
{
public:
    explicit DateTimeEdit(QWidget* parent = nullptr);
};

} // namespace r14::widgets
