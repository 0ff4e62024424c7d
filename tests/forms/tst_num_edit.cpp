/*
 * Checks TNumEdit as a number box that filters keys while typing, shows a formatted face when
 * unfocused and checks its range on leaving. One fixture puts the edit beside a plain line edit in
 * an active window and counts beeps; tests move the focus between the two, because entering and
 * leaving are what rewrite, select or validate the text. Key and range behaviour is driven by
 * tables, one test per row. The static conversions TextToValue and FormatValue are tested without
 * a window, including values past the limits of a double.
 */
#include "forms/num_edit.h"
#include "platform/widgets/beep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using r14::forms::TNumEdit;

namespace {

// A shown, active window with the edit under test and a second control to take the focus.
class NumEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        edit = new TNumEdit;
        other = new QLineEdit;
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus();
    }

    // Entering rewrites the text from its value and selects it, so a test that needs its own text
    // or caret sets them after this call.
    void enter()
    {
        edit->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(edit->hasFocus());
    }

    QWidget window;
    TNumEdit* edit = nullptr;
    QLineEdit* other = nullptr;
    int beeps = 0;
    // Declared after beeps because the handler writes to it: members are destroyed in reverse
    // order, so the handler goes before the counter.
    r14::widgets::ScopedBeepHandler beepCounter{[this] { ++beeps; }};
};

struct KeyCase
{
    const char* name;
    const char* text;
    int decimals;
    int selStart; // caret when selLength is 0
    int selLength;
    int key;
    const char* expectedText;
    int expectedCaret;
    bool beeps;
    Qt::KeyboardModifiers modifiers = {};
};

// Keys typed with the pt_BR locale: the decimal separator is the comma.
const KeyCase keyCases[] = {
    {"digit_inside_full_decimals_pushes_the_last_out", "12,34", 2, 4, 0, Qt::Key_5, "12,35", 5, false},
    {"digit_after_full_decimals_is_refused", "12,34", 2, 5, 0, Qt::Key_5, "12,34", 5, true},
    {"digit_in_short_decimals_is_inserted", "12,3", 2, 4, 0, Qt::Key_5, "12,35", 5, false},
    {"backspace_deletes_only_the_char_before_the_caret", "12,34", 2, 4, 0, Qt::Key_Backspace, "12,4", 3, false},
    {"minus_makes_positive_negative_beside_same_digit", "150", 2, 1, 0, Qt::Key_Minus, "-150", 2, false},
    {"minus_makes_negative_positive_beside_same_digit", "-150", 2, 2, 0, Qt::Key_Minus, "150", 1, false},
    {"minus_at_start_of_negative_toggles", "-150", 2, 0, 0, Qt::Key_Minus, "150", 0, false},
    {"minus_leaves_zero_alone", "0", 2, 1, 0, Qt::Key_Minus, "0", 1, false},
    {"minus_over_whole_selection_is_typed", "150", 2, 0, 3, Qt::Key_Minus, "-", 1, false},
    {"digit_before_minus_sign_is_refused", "-150", 2, 0, 0, Qt::Key_2, "-150", 0, true},
    {"comma_jumps_after_existing_separator", "12,34", 2, 1, 0, Qt::Key_Comma, "12,34", 3, false},
    {"comma_cuts_to_the_decimals_it_allows", "12345", 2, 1, 0, Qt::Key_Comma, "1,23", 2, false},
    {"full_stop_types_the_decimal_comma", "12", 2, 2, 0, Qt::Key_Period, "12,", 3, false},
    {"comma_over_whole_selection_replaces_it", "12,34", 2, 0, 5, Qt::Key_Comma, ",", 1, false},
    {"separator_is_refused_without_decimals", "12", 0, 2, 0, Qt::Key_Comma, "12", 2, true},
    {"full_stop_is_refused_without_decimals", "12", 0, 2, 0, Qt::Key_Period, "12", 2, true},
    {"digit_over_selection_replaces_it", "12,34", 2, 0, 5, Qt::Key_7, "7", 1, false},
    {"letter_is_refused", "12", 2, 2, 0, Qt::Key_A, "12", 2, true},
    {"space_is_refused", "12", 2, 1, 0, Qt::Key_Space, "12", 1, true},
    {"enter_is_refused", "12", 2, 2, 0, Qt::Key_Return, "12", 2, true},
    {"delete_key_edits_as_usual", "12,34", 2, 0, 0, Qt::Key_Delete, "2,34", 0, false},
    {"ctrl_x_cuts_as_usual", "12,34", 2, 0, 2, Qt::Key_X, ",34", 0, false, Qt::ControlModifier},
    {"other_ctrl_letters_are_refused", "12,34", 2, 0, 2, Qt::Key_A, "12,34", 2, true, Qt::ControlModifier},
};

class NumEditKeys : public NumEditTest, public ::testing::WithParamInterface<KeyCase>
{
};

// The order of the set-up matters. Entering rewrites and selects the text, and SetDecimals
// rewrites it too, so the row's text and caret come last. In the first row "12,34" with the caret
// at 4 takes a 5: the 4 is pushed out and the caret ends at 5 in "12,35".
TEST_P(NumEditKeys, TypingAKeyGivesTheExpectedTextCaretAndBeep)
{
    const KeyCase& c = GetParam();
    enter();
    edit->SetDecimals(c.decimals);
    edit->setText(QString::fromUtf8(c.text));
    // setSelection leaves the caret at the end of the selection, so a refused key over the first
    // two characters is expected to leave it at 2.
    if (c.selLength > 0)
        edit->setSelection(c.selStart, c.selLength);
    else
        edit->setCursorPosition(c.selStart);

    QTest::keyClick(edit, Qt::Key(c.key), c.modifiers);

    EXPECT_EQ(edit->text(), QString::fromUtf8(c.expectedText));
    EXPECT_EQ(edit->cursorPosition(), c.expectedCaret);
    EXPECT_EQ(beeps, c.beeps ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, NumEditKeys, ::testing::ValuesIn(keyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The sign shifts the digits by one place and the caret follows its digit: "150" at 1 becomes
// "-150" at 2, then "150" at 1 again.
TEST_F(NumEditTest, MinusPressedTwiceRestoresTextAndCaret)
{
    enter();
    edit->setText(QStringLiteral("150"));
    edit->setCursorPosition(1);
    QTest::keyClick(edit, '-');
    QTest::keyClick(edit, '-');
    EXPECT_EQ(edit->text(), QStringLiteral("150"));
    EXPECT_EQ(edit->cursorPosition(), 1);
}

// Full stops, letters and spaces are skipped, a minus counts only in front, and separators after
// the first are dropped while their digits stay: "1,2,3" reads as 1.23 and "12-3" as 123.
TEST(NumEditValue, TextToValueTakesDigitsAndTheFirstSeparatorOnly)
{
    const struct
    {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},           {"-", 0},         {"1.234,56", 1234.56}, {"-12,5", -12.5},
        {"12-3", 123},     {"1,2,3", 1.23},  {"abc", 0},            {" 7 ", 7},
        {"-0", 0},         {",5", 0.5},      {"12,", 12},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TNumEdit::TextToValue(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST_F(NumEditTest, ValueIsWrittenFixedAndPaintedWithSeparators)
{
    edit->SetValue(1234.5);
    EXPECT_EQ(edit->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(edit->FaceText(), QStringLiteral("1.234,50"));
    edit->SetShowSeparator(false);
    EXPECT_EQ(edit->FaceText(), QStringLiteral("1234,50"));

    // Changing the decimals rewrites the text at once, and 1234.5 rounds up to 1235. A small
    // negative that rounds to zero is written without its sign.
    edit->SetDecimals(0);
    EXPECT_EQ(edit->text(), QStringLiteral("1235"));
    edit->SetValue(-0.001);
    EXPECT_EQ(edit->text(), QStringLiteral("0"));
}

TEST_F(NumEditTest, EnteringRewritesTheTextAndSelectsIt)
{
    QSignalSpy entered(edit, &TNumEdit::OnEnter);
    edit->setText(QStringLiteral("1.234,5"));
    enter();
    EXPECT_EQ(edit->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(edit->selectedText(), edit->text());
    EXPECT_EQ(entered.count(), 1);
}

TEST_F(NumEditTest, FirstClickSelectsAllAndLaterClicksPlaceTheCaret)
{
    edit->SetValue(12);
    // The first click brings the focus and must keep the whole text selected instead of placing
    // the caret; the second finds the edit focused and acts as an ordinary click.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("12,00"));

    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 3, edit->height() / 2));
    EXPECT_FALSE(edit->hasSelectedText());
}

struct RangeCase
{
    const char* name;
    double min, max, value;
    bool listener;
    bool leaves;
    int beeps;
};

// The maximum belongs to the range: 10 passes between 1 and 10. Outside the range, a connected
// OnOutOfRange takes the place of the beep.
const RangeCase rangeCases[] = {
    {"inside_range_leaves", 1, 10, 10, true, true, 0},
    {"above_range_calls_OnOutOfRange_and_stays", 1, 10, 11, true, false, 0},
    {"below_range_without_listener_beeps_and_stays", 1, 10, 0, false, false, 1},
    {"no_range_when_both_bounds_are_zero", 0, 0, 99, false, true, 0},
};

class NumEditRange : public NumEditTest, public ::testing::WithParamInterface<RangeCase>
{
};

// A value out of range brings the focus back to the edit with its text selected, and neither
// OnExit nor a second OnEnter is emitted. Both spies exist before the first entry, so that one
// entry is counted.
TEST_P(NumEditRange, LeavingChecksTheRange)
{
    const RangeCase& c = GetParam();
    edit->SetMinValue(c.min);
    edit->SetMaxValue(c.max);
    int outOfRange = 0;
    if (c.listener)
        QObject::connect(edit, &TNumEdit::OnOutOfRange, edit, [&](QObject* sender) {
            EXPECT_EQ(sender, edit);
            ++outOfRange;
        });
    QSignalSpy exited(edit, &TNumEdit::OnExit);
    QSignalSpy entered(edit, &TNumEdit::OnEnter);
    enter();
    edit->SetValue(c.value);

    other->setFocus(Qt::TabFocusReason);

    EXPECT_EQ(edit->hasFocus(), !c.leaves);
    EXPECT_EQ(exited.count(), c.leaves ? 1 : 0);
    EXPECT_EQ(outOfRange, c.listener && !c.leaves ? 1 : 0);
    EXPECT_EQ(beeps, c.beeps);
    EXPECT_EQ(entered.count(), 1); // taking the focus back is not a new entry
    if (!c.leaves) {
        EXPECT_EQ(edit->selectedText(), edit->text());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, NumEditRange, ::testing::ValuesIn(rangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NumEditTest, UnfocusedFacePaintsForEveryAlignment)
{
    edit->SetValue(1234.5);
    const QImage focused = [&] {
        enter();
        return edit->grab().toImage();
    }();
    other->setFocus();
    QImage previous;
    // previous starts as a null image, so the first comparison passes with any painted face; the
    // next two need the text to move.
    for (const auto alignment : {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight}) {
        edit->SetAlignment(alignment);
        const QImage face = edit->grab().toImage();
        EXPECT_NE(face, previous) << "alignment " << int(alignment) << " moved nothing";
        previous = face;
    }
    EXPECT_NE(previous, focused); // 1.234,50 unfocused against 1234,50 while typing
}

// Typed, pasted or set, a number never becomes an infinity or NaN: the face once showed
// "inf" after 400 nines, and leaving and entering again turned the text into "inf".
TEST(NumEditValue, ValuesStayFiniteAtTheEdges)
{
    // 400 nines are far beyond the largest double, about 1.8e308, so the result is held at that
    // limit. The last row has 17 digits and 292 zeros, 309 in all, and reads as the limit itself,
    // so it must come through unchanged.
    const double largest = std::numeric_limits<double>::max();
    const struct
    {
        const char* why;
        QString text;
        double value;
    } cases[] = {
        {"400 nines", QString(400, u'9'), largest},
        {"minus 400 nines", QStringLiteral("-") + QString(400, u'9'), -largest},
        {"400 decimal zeros before a one", QStringLiteral("0,") + QString(400, u'0') + QStringLiteral("1"), 0},
        {"the largest double's digits", QStringLiteral("17976931348623157") + QString(292, u'0'), largest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const double value = TNumEdit::TextToValue(c.text);
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_DOUBLE_EQ(value, c.value);
    }
    // Each value is formatted with two decimals and separators and read back, which shows that
    // infinities become the largest double and NaN becomes zero.
    const struct
    {
        const char* why;
        double value;
        double written;
    } written[] = {
        {"infinity", std::numeric_limits<double>::infinity(), largest},
        {"minus infinity", -std::numeric_limits<double>::infinity(), -largest},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : written) {
        SCOPED_TRACE(c.why);
        const QString text = TNumEdit::FormatValue(c.value, 2, true);
        EXPECT_FALSE(text.contains(QLatin1String("inf")) || text.contains(QLatin1String("nan"))) << qPrintable(text);
        EXPECT_DOUBLE_EQ(TNumEdit::TextToValue(text), c.written);
    }
}

TEST_F(NumEditTest, TypingStopsWhereTheBoxIsFull)
{
    enter();
    edit->SetDecimals(0);
    edit->setText(QString());
    // With no decimals each nine is a whole digit. A nine is either typed or refused with one
    // beep, so the beeps and the typed length add up to 400.
    for (int i = 0; i < 400; ++i)
        QTest::keyClick(edit, Qt::Key_9);
    const QString typed = edit->text();
    EXPECT_TRUE(edit->TextFits(typed));
    EXPECT_FALSE(edit->TextFits(typed + u'9')) << "the box takes exactly this many";
    EXPECT_EQ(beeps, 400 - typed.size()) << "every refused nine beeps";
    EXPECT_EQ(edit->cursorPosition(), typed.size());

    // A double keeps about 16 of these digits: entering again writes the number it holds.
    const double value = edit->Value();
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(edit->FaceText(), TNumEdit::FormatValue(value, 0, true));
    enter();
    EXPECT_EQ(edit->text(), TNumEdit::FormatValue(value, 0, false));
    EXPECT_DOUBLE_EQ(edit->Value(), value) << "leaving and entering again keeps the number";
}

TEST_F(NumEditTest, PastingMoreThanTheBoxHoldsIsRefused)
{
    enter();
    edit->setText(QStringLiteral("12"));
    edit->setCursorPosition(1);
    // A paste that does not fit is refused whole, not cut: text and caret stay and one beep
    // sounds. The short one goes in at the caret, between 1 and 2.
    QGuiApplication::clipboard()->setText(QString(400, u'9'));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    EXPECT_EQ(edit->cursorPosition(), 1);
    EXPECT_EQ(beeps, 1);

    QGuiApplication::clipboard()->setText(QStringLiteral("345"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("13452")) << "what fits is pasted";
}

// A value set from code may be wider than the box; the clerk can still shorten it.
TEST_F(NumEditTest, ATextSetTooWideCanStillBeShortened)
{
    edit->SetValue(1e300);
    enter();
    ASSERT_FALSE(edit->TextFits(edit->text()));
    const QString before = edit->text();
    // Entering selected the whole text, so the caret is moved to the end; otherwise Backspace
    // would delete all of it.
    edit->setCursorPosition(int(before.size()));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), before.chopped(1));
    EXPECT_EQ(beeps, 0);
}

} // namespace
