#pragma once
// TNumEdit: a one-line edit for a number.
//
// While focused it shows the number as plain text and filters what is typed: digits, one
// decimal separator (a full stop or a comma is taken as the locale's separator), a minus sign
// that toggles the sign instead of being inserted, and at most Decimals() decimals. Refused
// keys beep (r14::widgets::beep). Without the focus it paints the value itself, with the
// locale's thousands separators when ShowSeparator() is on, aligned by Alignment(). Leaving
// it checks the range [MinValue(), MaxValue()] (no range when both are 0): out of range it
// emits OnOutOfRange (or beeps when nothing listens), selects its text and keeps the focus.
//
// The box does not scroll: typing, pasting or dropping that would make the text wider than the
// box beeps and leaves the text as it was (a text SetValue made wider may still be shortened).
//
// The value is never stored apart from the text: Value() parses the text each time
// (TextToValue). It is always finite: a text beyond the range of a double reads as the
// largest double, and SetValue writes an infinity as the largest double and NaN as 0.
// Separators come from the default QLocale, i.e. the user's locale.
//
// Signals OnEnter/OnExit are the control's own enter and exit events: OnEnter after the text
// has been rewritten on entering, OnExit only after a successful range check. Window
// activation changes are not entering or leaving; hiding ends an entry without an exit, so
// focusing the control after its window is shown again is a new entry.
//
// Not supported: Qt's input masks and validators are left alone but not combined with the
// key filter; pasting (Ctrl+V) inserts the clipboard text past the key filter, as any edit
// does (but no wider than the box).

#include <QLineEdit>

#include <functional>

class QStyleOptionFrame;

namespace r14::forms {

class TNumEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TNumEdit(QWidget* AOwner = nullptr);

    // Horizontal alignment of the text, focused and unfocused (left, right or centre).
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment alignment);

    int Decimals() const { return FDecimals; }
    void SetDecimals(int decimals); // 0..255

    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double value) { FMaxValue = value; }
    double MinValue() const { return FMinValue; }
    void SetMinValue(double value) { FMinValue = value; }
    // A range is checked on leaving unless MinValue and MaxValue are both 0.
    bool HasRange() const { return FMinValue != 0 || FMaxValue != 0; }

    bool ShowSeparator() const { return FShowSeparator; }
    void SetShowSeparator(bool show);

    double Value() const { return TextToValue(text()); }
    // Rewrites the text with Decimals() decimals, without thousands separators.
    void SetValue(double value);

    // What the control paints while it has no focus.
    QString FaceText() const;

    // Reads a number from `text`: its digits and its first decimal separator, everything
    // else skipped; negative when the text starts with a minus sign. "" and "-" read as 0;
    // digits beyond the range of a double read as the largest double.
    static double TextToValue(const QString& text);
    // The value with `decimals` decimals in the default locale, with or without thousands
    // separators; an infinity is written as the largest double, NaN as 0.
    static QString FormatValue(double value, int decimals, bool thousandsSeparators);

    // True when `text` fits the box without scrolling, beside the caret.
    bool TextFits(const QString& text) const;

Q_SIGNALS:
    void OnEnter();
    void OnExit();
    void OnOutOfRange(QObject* Sender);

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class KeyResult { Handled, Default };
    void HandleKey(QKeyEvent* event);
    KeyResult KeyPress(QChar key);
    // Runs a change of the text; takes it back with a beep when it made the text wider than
    // before and wider than the box.
    void KeepWithinBox(const std::function<void()>& change);
    // The part of the box the text is drawn in.
    QRect TextArea(const QStyleOptionFrame& panel) const;
    void Refuse();
    bool CheckRange();
    void RewriteText(double value);
    int Caret() const;
    bool WholeTextSelected() const;

    Qt::Alignment FAlignment = Qt::AlignRight;
    quint8 FDecimals = 2;
    double FMaxValue = 0;
    double FMinValue = 0;
    bool FShowSeparator = true;
    // True from entering until a real exit: window (de)activation is neither.
    bool FEntered = false;
    // The focus came with a mouse press: that press selects the whole text.
    bool FSelectOnClick = false;
};

} // namespace r14::forms
