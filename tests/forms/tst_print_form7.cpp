/*
 * Drives a report window through its buttons, popup menu and shortcuts and checks the outcome in a
 * log. The derived form overrides both command handlers, appending a name and the sender to lists
 * the tests compare, and then runs an optional hook that lets a test throw or press another button
 * from inside a command. The fixture shows the form before each test body and collects error texts
 * instead of displaying them. Separate helpers render a button to an image and count pixels to
 * judge its glyph and caption.
 */
#include "form_test_support.h"

#include "forms/error_display.h"
#include "forms/print_form7.h"
#include "forms/silent_abort.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QToolButton>

#include <stdexcept>

using namespace r14::forms;

namespace {

// A report window as a derived form writes one: it records each command and can be told
// what its handlers do.
class RecordingReportForm : public TCF_Print_Form7
{
public:
    explicit RecordingReportForm(bool oneHandlerForBoth = false)
    {
        // With the flag set, the Imprime button is bound to the other handler, so pressing it logs
        // "visualiza". The lambda calls the virtual only when a press arrives, after construction
        // is over.
        if (oneHandlerForBoth)
            BindImprime([this](QObject* Sender) { B_VisualizaClick(Sender); });
        field = new QLineEdit;
        ClientArea()->layout()->addWidget(field);
        connect(field, &QLineEdit::editingFinished, this, [this] { log << "field exit"; });
    }

    QLineEdit* field = nullptr;
    QStringList log;
    QList<QObject*> senders;
    std::function<void()> duringVisualiza;
    std::function<void()> duringImprime;

protected:
    void B_VisualizaClick(QObject* Sender) override
    {
        // The entry is logged after the base handler returns and before the hook runs, so a hook
        // that throws still leaves its command in the log.
        TCF_Print_Form7::B_VisualizaClick(Sender);
        log << "visualiza";
        senders << Sender;
        if (duringVisualiza)
            duringVisualiza();
    }
    void B_ImprimeClick(QObject* Sender) override
    {
        TCF_Print_Form7::B_ImprimeClick(Sender);
        log << "imprime";
        senders << Sender;
        if (duringImprime)
            duringImprime();
    }
};

class PrintFormTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running on a window that never became active.
    void SetUp() override { ASSERT_TRUE(r14::test::showActive(form)); }

    // Order matters: the presenter's lambda writes to this list, and members are destroyed in
    // reverse, so the list and the presenter both outlive the form.
    QStringList shown;
    ScopedErrorPresenter recorder{[this](QWidget*, const QString& text) { shown << text; }};
    RecordingReportForm form;
};

TEST_F(PrintFormTest, ToolBarHasTheThreeCommandsWhereTheyBelong)
{
    const struct
    {
        QToolButton* button;
        const char* caption;
        const char* hint;
        QRect geometry;
    } buttons[] = {
        {form.B_Visualiza(), "&Visualiza", "Exibir o relatório em vídeo", {5, 2, 65, 26}},
        {form.B_Imprime(), "&Imprime", "Imprimir o relatório", {70, 2, 65, 26}},
        {form.B_Sair(), "&Sair", "Fechar a janela", {143, 2, 65, 26}},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->parentWidget(), form.ToolBar1());
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.hint));
        EXPECT_EQ(b.button->geometry(), b.geometry);
    }
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Relatorio"));
    EXPECT_TRUE(form.PrintDialog1()->testOption(QAbstractPrintDialog::PrintPageRange));

    QStringList menu;
    // Each action becomes its text, a space and its shortcut, such as "&Sair Ctrl+F4"; a separator
    // becomes "-", so one list comparison covers order, captions and keys.
    for (const QAction* item : form.Print_PopupMenu()->actions())
        menu << (item->isSeparator() ? QStringLiteral("-")
                                     : item->text() + u' ' + item->shortcut().toString());
    EXPECT_EQ(menu, (QStringList{"&Visualiza Ctrl+I", "&Imprime Ctrl+P", "-", "&Sair Ctrl+F4"}));
}

// What the clerk sees of a command, rendered as on screen: the caption's navy letters and
// whatever else is drawn above them on the white strip.
struct CommandLook
{
    int captionInk = 0;  // navy pixels
    int captionTop = -1; // the first row holding one
    QImage glyph;        // the rows above it
    int glyphInk = 0;    // pixels there unlike the strip
};

// `glyphRows`: the rows of the glyph when known (a disabled caption is grey, not navy).
CommandLook lookOf(QToolButton& button, int glyphRows = -1)
{
    const QImage image = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The corner pixel stands for the background, so nothing may be drawn there.
    const QColor strip = image.pixelColor(0, 0);
    CommandLook look;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Dark blue such as (0, 0, 128) counts; a grey has equal channels and cannot pass both
            // limits.
            if (c.red() < 50 && c.green() < 50 && c.blue() >= 90) {
                ++look.captionInk;
                if (look.captionTop < 0)
                    look.captionTop = y;
            }
        }
    // Without a given row count the glyph ends where the caption starts. If no navy was found,
    // captionTop is -1, the height becomes 0 and glyphInk stays 0.
    look.glyph = image.copy(0, 0, image.width(), qMax(0, glyphRows >= 0 ? glyphRows : look.captionTop));
    for (int y = 0; y < look.glyph.height(); ++y)
        for (int x = 0; x < look.glyph.width(); ++x) {
            const QColor c = look.glyph.pixelColor(x, y);
            // The comparison adds 0 or 1: channel differences of 20, 20 and 20 make 60 and do not
            // count, while 61 does.
            look.glyphInk +=
                qAbs(c.red() - strip.red()) + qAbs(c.green() - strip.green()) + qAbs(c.blue() - strip.blue()) > 60;
        }
    return look;
}

// Each 65 x 26 command shows a glyph above its caption, the caption whole (as many letters'
// pixels as the caption alone shows), and a second look, greyed, when disabled.
TEST_F(PrintFormTest, EachCommandShowsAGlyphAboveItsWholeCaptionAndAnotherWhenDisabled)
{
    for (QToolButton* button : {form.B_Visualiza(), form.B_Imprime(), form.B_Sair()}) {
        SCOPED_TRACE(button->objectName().toStdString());
        ASSERT_EQ(button->size(), QSize(65, 26));
        const CommandLook look = lookOf(*button);
        // The same button without its icon gives the reference ink; the style must be put back
        // before the disabled look is taken.
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        const CommandLook captionAlone = lookOf(*button);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // Guards the next check against an empty reference. The tolerance there is a twentieth in
        // whole pixels, so 200 navy pixels allow a difference of 10.
        ASSERT_GT(captionAlone.captionInk, 50);
        EXPECT_NEAR(look.captionInk, captionAlone.captionInk, captionAlone.captionInk / 20) << "the caption is cut";
        EXPECT_GE(look.captionTop, 8) << "room above the caption";
        EXPECT_GE(look.glyphInk, 20) << "a glyph above the caption";

        button->setEnabled(false);
        // The enabled caption's top row is passed in because the grey caption has no navy to find.
        // Both glyph images then have the same size, and a difference between them lies in the
        // pixels.
        const CommandLook disabled = lookOf(*button, look.captionTop);
        button->setEnabled(true);
        EXPECT_GE(disabled.glyphInk, 10);
        EXPECT_NE(disabled.glyph, look.glyph) << "the disabled glyph looks disabled";
    }
}

TEST_F(PrintFormTest, ACommandPressedWhileAnotherRunsIsDroppedAndWorksAfterwards)
{
    // click() runs the handler before it returns, so this press arrives while Imprime is still
    // running. It is neither queued nor reported: the log holds only "imprime" and no error is
    // shown.
    form.duringImprime = [&] { form.B_Visualiza()->click(); };
    form.B_Imprime()->click();
    EXPECT_EQ(form.log, QStringList{"imprime"});

    form.duringImprime = nullptr;
    form.B_Visualiza()->click();
    EXPECT_EQ(form.log, (QStringList{"imprime", "visualiza"}));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(PrintFormTest, ErrorOrSilentAbortReleasesTheGuard)
{
    const struct
    {
        const char* name;
        std::function<void()> fail;
        QStringList shown;
    } cases[] = {
        {"error", [] { throw std::runtime_error("ORA-00942: table or view does not exist"); },
         {QStringLiteral("ORA-00942: table or view does not exist")}},
        {"silent abort", [] { abortSilently(); }, {}},
    };
    for (const auto& c : cases) {
        // Both cases share one form, so the lists are emptied to keep the first case out of the
        // second.
        form.log.clear();
        shown.clear();
        form.duringVisualiza = c.fail;
        form.B_Visualiza()->click();
        EXPECT_EQ(shown, c.shown) << c.name;

        form.duringVisualiza = nullptr;
        form.B_Imprime()->click();
        form.B_Visualiza()->click();
        // The first "visualiza" comes from the failing press, logged before its hook threw; the
        // other two entries appear only if the guard was released.
        EXPECT_EQ(form.log, (QStringList{"visualiza", "imprime", "visualiza"})) << c.name;
    }
}

TEST_F(PrintFormTest, MenuShortcutsNeedTheMenuAssignedAndPassTheButtonAsSender)
{
    form.field->setFocus();
    QTest::keyClick(form.field, Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(form.log.isEmpty()); // the base assigns the menu to nothing

    form.AssignPrint_PopupMenu(&form);
    form.field->setFocus();
    QTest::keyClick(form.field, Qt::Key_I, Qt::ControlModifier);
    form.field->setFocus();
    QTest::keyClick(form.field, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(form.log, (QStringList{"visualiza", "imprime"}));
    // The senders are the buttons, not the menu's actions, so a handler that compares Sender works
    // the same for a key and a press.
    EXPECT_EQ(form.senders, (QList<QObject*>{form.B_Visualiza(), form.B_Imprime()}));

    form.field->setFocus();
    QTest::keyClick(form.field, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(PrintFormTest, TheEditedFieldIsCommittedBeforeTheCommandRuns)
{
    form.field->setFocus();
    QTest::keyClicks(form.field, QStringLiteral("42"));
    // click() does not move the focus by itself, so "field exit" can come first only if the form
    // makes the field finish its edit before calling the handler.
    form.B_Visualiza()->click();
    EXPECT_EQ(form.log, (QStringList{"field exit", "visualiza"}));
}

TEST(PrintFormBinding, OneHandlerForBothButtonsTellsThemApartBySender)
{
    // Built here rather than in the fixture, whose form uses the default of separate handlers.
    RecordingReportForm form(true);
    ASSERT_TRUE(r14::test::showActive(form));
    form.B_Imprime()->click();
    form.B_Visualiza()->click();
    EXPECT_EQ(form.log, (QStringList{"visualiza", "visualiza"}));
    EXPECT_EQ(form.senders, (QList<QObject*>{form.B_Imprime(), form.B_Visualiza()}));
}

TEST_F(PrintFormTest, SairClosesTheWindow)
{
    form.B_Sair()->click();
    // The form belongs to the fixture, so closing may hide it but must not delete it.
    EXPECT_FALSE(form.isVisible());
}

} // namespace
