/*
 * Drives the report preview window through its own controls and checks what a user would see: the
 * page, scroll position, zoom, focus, files written and messages shown. The fixture lays out a
 * report of known length before a test body runs, so row and page numbers can be worked out by
 * hand; the tests outside it build their own report and window. Error texts go to a recorder that
 * fills a list, and an empty list at the end means nothing was reported. Modal dialogs block the
 * call that opens them, so a timer set up beforehand acts from inside their event loop, and the
 * checks follow once the call has returned.
 */
#include "form_test_support.h"

#include "forms/error_display.h"
#include "forms/num_edit.h"
#include "forms/preview7.h"
#include "forms/preview_find_bar.h"
#include "forms/preview_outline.h"
#include "forms/print_form7.h"
#include "platform/files/user_settings.h"
#include "platform/report/report.h"
#include "platform/report/report_viewer.h"
#include "support/build_machine_tool.h"
#include "support/pdfa_check.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionComboBox>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

using namespace r14::forms;
using namespace r14::report;
using Zoom = ReportViewer::ZoomMode;

namespace {

// The fixture's row count is derived from this: 55 * 5 - 10 = 265 rows, which at 55 rows a page is
// four full pages and 45 rows on the fifth. Row 120 is therefore on page 3 (rows 111 to 165).
// Several tests name pages and rows outright, so changing it means working those out again.
constexpr int kPages = 5;

// A five-page report of numbered lines, and a preview window showing it.
class PreviewTest : public ::testing::Test
{
protected:
    PreviewTest()
    {
        report.setPipeline(&data);
        // This height decides how many rows go on a page, and so the page count SetUp asserts.
        report.detail().setHeightMm(5);
        auto* line = report.detail().add<DbText>(QStringLiteral("line"));
        line->setField(QStringLiteral("TEXT"));
        line->setGeometryMm(0, 0, 80, 4);
        for (int i = 1; i <= 55 * kPages - 10; ++i)
            data.addRow({QStringLiteral("Linha %1").arg(i)});
        preview.resize(900, 600);
    }

    void SetUp() override
    {
        // The spy has to be connected before the report is set and the window shown, or the first
        // generation's status would be missed and generationCount() would start too low.
        generations = std::make_unique<QSignalSpy>(viewer(), &ReportViewer::statusChanged);
        viewer()->setReport(&report);
        ASSERT_TRUE(r14::test::showActive(preview));
        // Lays out the remaining pages now, so that the page count below is final and no test
        // depends on how far background work has come.
        viewer()->finishGeneration();
        ASSERT_EQ(viewer()->pageCount(), kPages);
    }

    ReportViewer* viewer() const { return preview.ppViewer1(); }
    TNumEdit* pageBox() const { return preview.NumEdit1(); }
    // The scroll position at which the end of the page is in view. With a range of 1100 and a
    // visible height of 500 it is 600; it is 0 or less when the whole page fits.
    int bottom() const { return viewer()->verticalRange() - viewer()->visibleHeight(); }
    // Counts how often a generation was announced, by comparing the first argument of each
    // recorded statusChanged with the text shown while generating. Other status texts, such as the
    // page position, add nothing.
    int generationCount() const
    {
        int n = 0;
        for (const auto& args : *generations)
            n += args.at(0).toString() == u"Gerando o relatório...";
        return n;
    }
    // Sends the key to whichever control has the focus, as a keyboard does, so shortcuts are tried
    // from where the user would be. Some control must have the focus, which is why SetUp insists
    // on an active window.
    void key(int k, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), modifiers);
    }

    // The order of these members matters, since they are destroyed in reverse: the spy goes before
    // the window it watches, the window before the report it shows, and the report before its
    // rows. The recorder's lambda writes to the list of shown texts, so that list is declared
    // ahead of it.
    MemoryPipeline data{{QStringLiteral("TEXT")}};
    Report report;
    QStringList shown;
    ScopedErrorPresenter recorder{[this](QWidget*, const QString& text) { shown << text; }};
    TCF_Preview7 preview;
    std::unique_ptr<QSignalSpy> generations;
};

// Showing the window is enough to produce the pages, and a change of focus must not produce them
// again; hiding and showing does so once more.
TEST_F(PreviewTest, PagesAppearWithoutUserActionOncePerShowing)
{
    EXPECT_TRUE(preview.Executed());
    EXPECT_TRUE(pageBox()->hasFocus());
    EXPECT_EQ(preview.L_Status()->text(), QStringLiteral("Página 1 de 5"));
    EXPECT_EQ(generationCount(), 1);

    key(Qt::Key_Z, Qt::ControlModifier); // to the zoom list and back
    EXPECT_TRUE(preview.AdrockComboBox1()->hasFocus());
    key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(pageBox()->hasFocus());
    // Still one: leaving and re-entering the page box has not laid the report out again.
    EXPECT_EQ(generationCount(), 1);

    preview.hide();
    ASSERT_TRUE(r14::test::showActive(preview));
    EXPECT_EQ(generationCount(), 2);
    EXPECT_TRUE(shown.isEmpty());
}

// Follows the page through the box and the four navigation buttons: 3 typed, then 4 (next), 1
// (first), 5 (last) and 4 (previous).
TEST_F(PreviewTest, TypedPageNumberAndEnterShowThatPage)
{
    // The page box has the focus since the showing. The text expected below is 3 alone, so the
    // digit must not be appended to what the box held.
    key(Qt::Key_3);
    key(Qt::Key_Return);
    EXPECT_EQ(viewer()->absolutePageNo(), 3);
    EXPECT_EQ(pageBox()->text(), QStringLiteral("3"));

    preview.SpeedButton5()->click();
    EXPECT_EQ(pageBox()->text(), QStringLiteral("4"));
    preview.SpeedButton3()->click();
    EXPECT_EQ(viewer()->absolutePageNo(), 1);
    preview.SpeedButton6()->click();
    EXPECT_EQ(viewer()->absolutePageNo(), kPages);
    preview.SpeedButton4()->click();
    EXPECT_EQ(pageBox()->text(), QStringLiteral("4"));
    EXPECT_EQ(preview.L_Status()->text(), QStringLiteral("Página 4 de 5"));
}

// Page Down and Page Up scroll by ten line steps within a page and turn it at its ends, arriving
// where reading goes on: at the top going forward, at the bottom going back.
TEST_F(PreviewTest, PageDownAndUpReadAcrossPages)
{
    // Without this much room to scroll, the first Page Down would reach the end of the page early,
    // and the ten-step distance checked next could not be met.
    ASSERT_GT(bottom(), 10 * viewer()->verticalLineStep())
        << "page must be taller than the view " << viewer()->verticalRange() << " " << viewer()->visibleHeight()
        << " " << viewer()->width() << "x" << viewer()->height() << " zoom " << viewer()->zoomPercentage()
        << " window " << preview.width() << "x" << preview.height();
    key(Qt::Key_PageDown);
    EXPECT_EQ(viewer()->verticalPosition(), 10 * viewer()->verticalLineStep());
    EXPECT_EQ(viewer()->absolutePageNo(), 1);

    // Starting from the very end leaves nothing to scroll, so the key has to turn the page.
    viewer()->setVerticalPosition(bottom());
    key(Qt::Key_PageDown);
    EXPECT_EQ(viewer()->absolutePageNo(), 2);
    EXPECT_EQ(viewer()->verticalPosition(), 0);

    key(Qt::Key_PageUp);
    EXPECT_EQ(viewer()->absolutePageNo(), 1);
    EXPECT_EQ(viewer()->verticalPosition(), bottom());

    viewer()->firstPage();
    viewer()->setVerticalPosition(0);
    key(Qt::Key_PageUp); // nothing before the first page
    EXPECT_EQ(viewer()->absolutePageNo(), 1);
    EXPECT_EQ(viewer()->verticalPosition(), 0);
}

// Ctrl alone with Home or End goes to the first or last page; with no modifier, with Shift, or
// with Ctrl and Shift together, the keys move within the current page.
TEST_F(PreviewTest, HomeAndEndTurnPagesOnlyWithCtrlAlone)
{
    // The cases start from page 3, so an expected page of 3 means that the page did not turn.
    const struct
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        int page;
        bool top; // else bottom
    } cases[] = {
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 1, true},
        {"Ctrl+Shift+Home", Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, 3, true},
        {"Home", Qt::Key_Home, {}, 3, true},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, kPages, true},
        {"Shift+End", Qt::Key_End, Qt::ShiftModifier, 3, false},
    };
    for (const auto& c : cases) {
        viewer()->gotoPage(3);
        // Halfway down, a jump to the top and a jump to the bottom both show as a movement; from
        // either end one of them would pass without anything happening.
        viewer()->setVerticalPosition(bottom() / 2);
        key(c.key, c.modifiers);
        EXPECT_EQ(viewer()->absolutePageNo(), c.page) << c.name;
        // The position is compared only where the page stays; for the cases that turn it, the page
        // number alone is checked.
        if (c.page == 3) {
            EXPECT_EQ(viewer()->verticalPosition(), c.top ? 0 : bottom()) << c.name;
        }
    }
}

// Picks entries by their text and checks the mode and percentage the viewer takes from them, then
// that the focus is back in the page box, ready for a number.
TEST_F(PreviewTest, ZoomFollowsTheEntryTextAndReturnsToThePageBox)
{
    // The order keeps neighbouring entries different in effect: "100%" comes after "150%", so
    // reaching 100 needs a real change, and page width, the starting mode, comes last, after
    // others have replaced it.
    const struct
    {
        const char* entry;
        Zoom mode;
        int percent; // 0: not a fixed percentage
    } cases[] = {
        {"Página Inteira", Zoom::WholePage, 0},
        {"Tamanho Normal", Zoom::Percentage, 100},
        {"10%", Zoom::Percentage, 10},
        {"150%", Zoom::Percentage, 150},
        {"100%", Zoom::Percentage, 100},
        {"Largura da Página", Zoom::PageWidth, 0},
    };
    QComboBox* zoom = preview.AdrockComboBox1();
    ASSERT_EQ(zoom->count(), 9);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("Largura da Página"));
    for (const auto& c : cases) {
        // The focus is moved away from the page box first; otherwise the check that it returns
        // there would hold without the window doing anything.
        zoom->setFocus();
        const int index = zoom->findText(QString::fromUtf8(c.entry));
        ASSERT_GE(index, 0) << c.entry;
        zoom->setCurrentIndex(index);
        // setCurrentIndex() from code does not emit activated(), which Qt keeps for a choice made
        // by the user, so the test emits it to stand for that choice.
        emit zoom->activated(index);
        EXPECT_EQ(viewer()->zoomMode(), c.mode) << c.entry;
        if (c.percent) {
            EXPECT_EQ(viewer()->zoomPercentage(), c.percent) << c.entry;
        }
        EXPECT_TRUE(pageBox()->hasFocus()) << c.entry;
    }
}

// The wheel reads on across pages: at the end of a page the next notch turns it, as Page Down
// and Page Up do. Ctrl+wheel zooms in steps up to 400 % and down to 10 %, the zoom list
// showing the step when it has that entry.
TEST_F(PreviewTest, WheelTurnsPagesAtTheirEndsAndCtrlWheelZooms)
{
    // A scroll area gets its wheel events through its viewport, so they are sent there and not to
    // the viewer itself.
    QWidget* viewport = viewer()->scrollArea()->viewport();
    // One notch is 120 units of angle delta. A negative count turns the wheel towards the user,
    // which reads on; a positive one goes back, or zooms in with Ctrl.
    auto wheel = [&](int notches, Qt::KeyboardModifiers modifiers = {}) {
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    ASSERT_GT(bottom(), 0);
    wheel(-1);
    EXPECT_EQ(viewer()->absolutePageNo(), 1) << "within the page, the wheel scrolls";
    EXPECT_GT(viewer()->verticalPosition(), 0);
    // Placed at the end of page 1, so the next notch has nothing left to scroll and must turn to
    // the top of page 2; the notch back then lands at the bottom of page 1.
    viewer()->setVerticalPosition(bottom());
    wheel(-1);
    EXPECT_EQ(viewer()->absolutePageNo(), 2);
    EXPECT_EQ(viewer()->verticalPosition(), 0);
    EXPECT_EQ(pageBox()->text(), QStringLiteral("2"));
    wheel(1);
    EXPECT_EQ(viewer()->absolutePageNo(), 1);
    EXPECT_EQ(viewer()->verticalPosition(), bottom());

    QComboBox* zoom = preview.AdrockComboBox1();
    // With the whole page in view there is no scrolling left at all, which makes both ends of the
    // page coincide.
    zoom->setCurrentIndex(zoom->findText(QStringLiteral("Página Inteira")));
    emit zoom->activated(zoom->currentIndex());
    // Starting from page 1, four notches reach page 5, and the repeated 5 checks that a further
    // notch stays on the last page.
    for (int page : {2, 3, 4, 5, 5}) {
        wheel(-1);
        EXPECT_EQ(viewer()->absolutePageNo(), page) << "a whole page turns with each notch";
    }

    zoom->setCurrentIndex(zoom->findText(QStringLiteral("100%")));
    emit zoom->activated(zoom->currentIndex());
    QList<int> steps;
    // From 100 %, five notches climb through 125, 150, 200 and 300 to 400; the other three check
    // that the zoom stays at its upper limit.
    for (int i = 0; i < 8; ++i) {
        wheel(1, Qt::ControlModifier);
        steps << viewer()->zoomPercentage();
        if (steps.last() == 150) {
            EXPECT_EQ(zoom->currentText(), QStringLiteral("150%"));
        }
    }
    EXPECT_EQ(steps, (QList<int>{125, 150, 200, 300, 400, 400, 400, 400}));
    EXPECT_EQ(viewer()->absolutePageNo(), 5) << "zooming turns no page";
    // Goes down from 400 % with notches enough to arrive at 10 % and be held there.
    for (int i = 0; i < 12; ++i)
        wheel(-1, Qt::ControlModifier);
    EXPECT_EQ(viewer()->zoomPercentage(), 10);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("10%"));
}

// A number with a fraction is refused with a message quoting the text as entered, and neither the
// page nor the window changes.
TEST_F(PreviewTest, APageNumberThatIsNotWholeIsReportedAndThePageStays)
{
    // Page 2 differs from the first and the last page, so a jump to either in answer to the bad
    // number would be noticed.
    viewer()->gotoPage(2);
    pageBox()->setText(QStringLiteral("1,5")); // as pasted
    key(Qt::Key_Return);
    EXPECT_EQ(shown, QStringList{QStringLiteral("'1,5' não é um valor inteiro válido")});
    EXPECT_EQ(viewer()->absolutePageNo(), 2);
    EXPECT_TRUE(preview.isVisible());
}

// Every whole number is a page: past the last one, the last. The box then shows the page the
// viewer is on, also when the jump did not change it.
TEST_F(PreviewTest, AnyWholePageNumberGoesToThatPageOrTheLast)
{
    // The last value is one more than the largest signed 32-bit integer, 2147483647, so the
    // conversion must not wrap to a negative page or fail. From the second value on, the viewer is
    // already on page 5, and the box must still go from "9999" to "5".
    for (const char* typed : {"10000", "9999", "2147483648"}) {
        SCOPED_TRACE(typed);
        // Selecting the old text makes the typed digits replace it instead of adding to it.
        pageBox()->selectAll();
        QTest::keyClicks(pageBox(), QString::fromLatin1(typed));
        key(Qt::Key_Return);
        EXPECT_EQ(viewer()->absolutePageNo(), kPages);
        EXPECT_EQ(pageBox()->text(), QString::number(kPages));
    }
    pageBox()->selectAll();
    QTest::keyClicks(pageBox(), QStringLiteral("2"));
    key(Qt::Key_Return);
    EXPECT_EQ(viewer()->absolutePageNo(), 2);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
}

// Ctrl+F opens the find bar; typing finds across the pages, F3 and the buttons step through
// the matches; Esc closes the bar first and the window only then.
TEST_F(PreviewTest, FindBarFindsAcrossPagesAndEscClosesItFirst)
{
    PreviewFindBar* bar = preview.FindBar();
    EXPECT_FALSE(bar->isVisible());
    key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), bar->text());

    // Typed in lower case although the rows read "Linha", so the search must ignore case. Row 120
    // is among rows 111 to 165, which are on page 3.
    QTest::keyClicks(bar->text(), QStringLiteral("linha 120"));
    EXPECT_EQ(viewer()->absolutePageNo(), 3);
    EXPECT_EQ(pageBox()->text(), QStringLiteral("3"));
    EXPECT_FALSE(bar->note()->isVisible());

    // Lines 5 and 50 to 59: none from page 3 on, so the first one; back from it, the last
    // one; on from that, round to the first again.
    bar->text()->selectAll();
    QTest::keyClicks(bar->text(), QStringLiteral("Linha 5"));
    // Row 5 and rows 50 to 59 contain the text, 1 + 10 = 11 matches. They lie on pages 1 and 2, as
    // page 1 ends with row 55.
    EXPECT_EQ(viewer()->matchCount(), 11);
    EXPECT_EQ(viewer()->absolutePageNo(), 1);
    // Going back from row 5 wraps round to row 59, on page 2; F3 then wraps forward to row 5
    // again.
    bar->previousButton()->click();
    EXPECT_EQ(viewer()->absolutePageNo(), 2);
    key(Qt::Key_F3);
    EXPECT_EQ(viewer()->absolutePageNo(), 1);
    // Enter steps on as F3 does: from row 5 to row 50, which is still on page 1, so the page
    // number does not change.
    key(Qt::Key_Return);
    EXPECT_EQ(viewer()->absolutePageNo(), 1);

    // Appended to the text already there, this makes "Linha 5x", which no row contains.
    QTest::keyClicks(bar->text(), QStringLiteral("x"));
    EXPECT_TRUE(bar->note()->isVisible());
    EXPECT_EQ(bar->note()->text(), QStringLiteral("não encontrado"));

    // With the bar open, Esc closes only the bar and hands the focus to the page box; the second
    // Esc, pressed there, closes the window.
    key(Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(preview.isVisible());
    EXPECT_TRUE(pageBox()->hasFocus());
    key(Qt::Key_Escape);
    EXPECT_FALSE(preview.isVisible());
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
}

// Every zoom entry shows whole in the font in use, and every tool-bar command has a glyph.
TEST_F(PreviewTest, ZoomEntriesShowWholeAndEveryCommandHasAGlyph)
{
    QComboBox* zoom = preview.AdrockComboBox1();
    QStyleOptionComboBox option;
    // Copies the widget's size, font and state into the option, from which the style works out the
    // part of the box left for text once the frame and arrow are taken off.
    option.initFrom(zoom);
    const QRect field = zoom->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, zoom);
    for (int i = 0; i < zoom->count(); ++i)
        EXPECT_LE(zoom->fontMetrics().horizontalAdvance(zoom->itemText(i)), field.width()) << zoom->itemText(i).toStdString();
    EXPECT_TRUE(zoom->parentWidget()->rect().contains(zoom->geometry())) << "its group grew with it";

    for (QToolButton* command : {preview.B_Sair(), preview.B_Imprime(), preview.SpeedButton3(),
                                 preview.SpeedButton4(), preview.SpeedButton5(), preview.SpeedButton6()}) {
        // An icon without an image gives a null pixmap, so this catches a picture that failed to
        // load as well as one that was not set.
        EXPECT_FALSE(command->icon().pixmap(32, 32).isNull()) << command->objectName().toStdString();
    }
}

// Esc must close the window even from a control that handles keys itself, such as the zoom list or
// the scroll area.
TEST_F(PreviewTest, EscClosesFromAnyControl)
{
    QWidget* controls[] = {pageBox(), preview.AdrockComboBox1(), viewer()->scrollArea()};
    for (QWidget* control : controls) {
        // The Esc of the round before has hidden the window, and a control can only take the focus
        // again in an active one.
        if (!preview.isVisible()) {
            ASSERT_TRUE(r14::test::showActive(preview));
        }
        control->setFocus();
        // Confirms that the key about to be sent goes to this control and not to one that kept the
        // focus.
        ASSERT_TRUE(control->hasFocus()) << control->metaObject()->className();
        key(Qt::Key_Escape);
        EXPECT_FALSE(preview.isVisible()) << control->metaObject()->className();
    }
}

// The report's export (e.g. "Excel") sits beside printing only when the caller gives one; it
// runs with the window as its dialogs' parent, and its failure is shown while the window stays.
TEST_F(PreviewTest, ExportCommandShowsBesidePrintingOnlyWhenGivenAndReportsItsFailure)
{
    EXPECT_FALSE(preview.B_Exporta()->isVisible());
    QWidget* parentSeen = nullptr;
    bool fail = false;
    // The command holds references to the test's variables, so setting fail later makes the same
    // button raise an error without installing another command.
    preview.setExportCommand(QStringLiteral("Excel"), QStringLiteral("Salvar como planilha"), [&](QWidget* parent) {
        parentSeen = parent;
        if (fail)
            throw std::runtime_error("cannot write r.xlsx: No space left on device");
    });
    QToolButton* button = preview.B_Exporta();
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("Excel"));
    const QRect print = preview.B_Imprime()->geometry();
    // QRect::right() is left + width - 1, so one more than it is where a button touching this one
    // begins: a button at 100 that is 50 wide has right() 149, and its neighbour starts at 150.
    EXPECT_EQ(button->geometry().left(), print.right() + 1) << "right after Imprime";
    for (const char* after : {"ToolButton7", "Panel4"})
        EXPECT_GT(preview.findChild<QWidget*>(QLatin1String(after))->x(), button->geometry().right()) << after;

    button->click();
    EXPECT_EQ(parentSeen, &preview);
    EXPECT_TRUE(shown.isEmpty());
    // The same button now throws from its command. The exception must end as a message holding its
    // text, not leave the click handler.
    fail = true;
    button->click();
    EXPECT_EQ(shown, QStringList{QStringLiteral("cannot write r.xlsx: No space left on device")});
    EXPECT_TRUE(preview.isVisible());
}

// "PDF" follows the export and answers Alt+P; its dialog proposes the caller's name in the
// folder a PDF was saved to last (kept for the next window), and the file holds the pages on
// screen, readable as text.
TEST_F(PreviewTest, PdfProposesItsNameInTheLastFolderAndWritesThePagesOnScreen)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    r14::test::TempDir settings;
    // Sends the user's settings to a temporary folder before any are read, so the test starts with
    // no remembered folder and leaves the real user's settings alone.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    r14::test::TempDir folder;
    preview.setExportCommand(QStringLiteral("Excel"), QString(), [](QWidget*) {});
    preview.setPdfFileName(QStringLiteral("Relatório de teste.pdf"));
    ASSERT_TRUE(preview.B_PDF()->isVisible());
    EXPECT_EQ(preview.B_PDF()->geometry().left(), preview.B_Exporta()->geometry().right() + 1) << "right after Excel";
    EXPECT_GT(preview.findChild<QWidget*>(QStringLiteral("Panel4"))->x(), preview.B_PDF()->geometry().right());

    struct Seen
    {
        QString folder;
        QString name;
    };
    // What the dialog offered is copied at each opening, since it can no longer be asked once the
    // call that opened it has returned.
    QList<Seen> seen;
    QTimer driver;
    driver.setInterval(10);
    QString choice;
    // Runs inside the dialog's own event loop. A tick without a visible file dialog does nothing;
    // otherwise it records the proposed folder and name, then accepts the path in choice, or
    // cancels when choice is empty.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            const QString path = choice;
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            seen.push_back(
                {QFileInfo(dialog->directory().absolutePath()).canonicalFilePath(), name ? name->text() : QString()});
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(path);
            if (name)
                name->setText(QFileInfo(path).fileName());
            // QFileDialog declares accept() protected, while it is public in QDialog. Calling it
            // through the base still runs the file dialog's override, as the function is virtual.
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    driver.start();
    choice = folder.file(QStringLiteral("primeiro"));
    key(Qt::Key_P, Qt::AltModifier);
    // A button's letter clicks it a moment later, as the button shows itself pressed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty() && !QApplication::activeModalWidget(); }));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].name, QStringLiteral("Relatório de teste.pdf"));
    // The name was given without an ending, so the file is looked for with the one the window must
    // add.
    const QString written = folder.file(QStringLiteral("primeiro.pdf"));
    ASSERT_TRUE(QFileInfo::exists(written)) << "the .pdf is added";
    // The "-" makes pdftotext write to standard output. It ends each page with a form feed, so
    // counting those counts the pages.
    const QString text = r14::test::runTool(QStringLiteral("pdftotext"), {written, QStringLiteral("-")});
    EXPECT_EQ(text.count(QLatin1Char('\f')), kPages);
    EXPECT_TRUE(text.contains(QStringLiteral("Linha 265"))) << "the last line, on the last page";

    // The next window opens the dialog where the last file went; a cancelled choice writes nothing.
    TCF_Preview7 next;
    next.ppViewer1()->setReport(&report);
    ASSERT_TRUE(r14::test::showActive(next));
    // An empty choice makes the driver cancel the dialog.
    choice.clear();
    // click() returns only after the dialog has closed, so no waiting is needed here, unlike after
    // the keyboard shortcut.
    next.B_PDF()->click();
    ASSERT_EQ(seen.size(), 2);
    // Both paths are canonical, because a temporary folder may be reached through a symbolic link
    // and two spellings of one folder would compare unequal.
    EXPECT_EQ(seen[1].folder, QFileInfo(folder.path()).canonicalFilePath());
    EXPECT_EQ(seen[1].name, QStringLiteral("Report.pdf")) << "the document's name when none is given";
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("primeiro.pdf")});
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
}

// The save dialog of "PDF" holds a box for the archive: ticked with the mouse, the file is
// PDF/A-2b; the next dialog opens ticked, in the folder kept for the user, and Space unticks it.
TEST_F(PreviewTest, PdfForTheArchiveIsABoxOfTheSaveDialogKeptForTheNextFile)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    r14::test::TempDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    r14::test::TempDir folder;
    // Stores the folder as an earlier save would have left it, so the first dialog has to open
    // there.
    r14::files::UserSettings().setValue(QStringLiteral("Visualizacao/PastaPdf"), folder.path());
    report.setDocumentInfo({QStringLiteral("Relatório de teste"),
                            QStringLiteral("Linhas numeradas"),
                            QStringLiteral("DEMO"),
                            QStringLiteral("teste"),
                            QStringLiteral("pt-BR"),
                            {}});

    struct Seen
    {
        QString folder;
        bool offered = false;
        bool ticked = false;
    };
    QList<Seen> seen;
    // What to do with the box in the next dialog. It also arms the driver: while it is empty,
    // ticks are ignored, so one dialog is handled once.
    std::function<void(QCheckBox&)> useBox;
    QString name;
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || !useBox)
            return;
        auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("PdfA"));
        // Counts as offered only when the box exists, is visible and has the right caption; a
        // hidden or differently named one fails the test.
        seen.push_back({QFileInfo(dialog->directory().absolutePath()).canonicalFilePath(),
                        box && box->isVisible() && box->text() == QStringLiteral("PDF/A para arquivamento"),
                        box && box->isChecked()});
        // Emptied before it runs, so a tick that comes while this dialog is still closing does not
        // handle it a second time.
        if (box)
            std::exchange(useBox, nullptr)(*box);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Without a name field the dialog could not be completed, and cancelling it keeps the test
        // from waiting in its event loop for good.
        if (!edit)
            return dialog->reject();
        edit->setFocus();
        // Selects the proposed name so that the typed one replaces it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    driver.start();

    // Clicks the centre of the tick mark as the style places it, not the centre of the whole
    // widget, which lies somewhere in the caption.
    useBox = [](QCheckBox& box) {
        QStyleOptionButton option;
        option.initFrom(&box);
        const QRect mark = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
        QTest::mouseClick(&box, Qt::LeftButton, {}, mark.center());
    };
    name = QStringLiteral("arquivo");
    key(Qt::Key_P, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty() && !QApplication::activeModalWidget(); }));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].folder, QFileInfo(folder.path()).canonicalFilePath()) << "the folder kept before";
    EXPECT_TRUE(seen[0].offered);
    EXPECT_FALSE(seen[0].ticked) << "a plain PDF unless asked";
    const QString archived = folder.file(QStringLiteral("arquivo.pdf"));
    ASSERT_TRUE(QFileInfo::exists(archived));
    r14::test::expectPdfA2b(archived);

    // Space toggles the box, so it ends unticked only because this dialog opened with it ticked.
    useBox = [](QCheckBox& box) {
        box.setFocus();
        QTest::keyClick(&box, Qt::Key_Space);
    };
    name = QStringLiteral("comum");
    preview.B_PDF()->click();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[1].ticked) << "kept ticked for the user's next file";
    QFile plain(folder.file(QStringLiteral("comum.pdf")));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    // PDF/A requires an XMP metadata stream, which a PDF refers to by this key; its absence tells
    // the plain file from the archive one.
    EXPECT_FALSE(plain.readAll().contains("/Metadata")) << "unticked: no PDF/A";
    // The box's last state is what is kept: ticked by the first file, it has been set back by the
    // second.
    EXPECT_FALSE(r14::files::UserSettings().value(QStringLiteral("Visualizacao/PdfA")).toBool());
    EXPECT_FALSE(report.documentInfo().pdfA) << "the report's own information as it was";
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
}

// Ctrl+P offers the page on screen alone: chosen, that page alone is printed, to the PDF file
// the clerk names, with the busy cursor while it prints.
TEST_F(PreviewTest, PrintingOffersThePageOnScreenAlone)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    r14::test::TempDir folder;
    const QString path = folder.file(QStringLiteral("pagina.pdf"));
    bool offered = false;
    // Queued before the shortcut because the print dialog blocks it; the zero delay lets this run
    // as soon as the dialog's event loop starts.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers")))
            printers->setCurrentIndex(printers->findText(QStringLiteral("PDF"), Qt::MatchContains));
        if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
            file->setText(path);
        auto* current = dialog->findChild<QAbstractButton*>(QStringLiteral("printCurrentPage"));
        // Asks isHidden() and not isVisible(), as the choice may sit in a part of the dialog that
        // is not open: it is offered unless it was hidden itself.
        offered = current && !current->isHidden() && current->isEnabled();
        if (offered)
            current->click();
        // Accepted even when the choice was not offered, so the dialog closes and the test fails
        // at the assertion below instead of hanging.
        dialog->accept();
    });
    viewer()->gotoPage(3);
    key(Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(offered);
    // The text ends with a form feed after the last page, and skipping empty parts drops the piece
    // behind it, so one printed page gives one entry.
    const QStringList pages = r14::test::runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")})
                                  .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 1);
    // Pages are numbered from 0 here, so 2 is the third page, the one gotoPage(3) put on screen.
    // Its first text is row 111.
    const PageDisplayList& third = viewer()->document()->page(2);
    EXPECT_EQ(pages[0].trimmed().section(QLatin1Char('\n'), 0, 0), third.text(third.texts.front()));
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
}

// The pop-up menu offers the export and "PDF" beside printing, and runs what their buttons run.
TEST_F(PreviewTest, PopupMenuOffersTheExportAndPdf)
{
    int exported = 0;
    preview.setExportCommand(QStringLiteral("&Excel"), QString(), [&](QWidget*) { ++exported; });
    QStringList captions;
    for (QAction* action : preview.PopupMenu1()->actions())
        if (action->isVisible())
            captions << action->text();
    // The fourth entry has an empty text, as a separator does, so the three commands form a group
    // of their own at the top.
    EXPECT_EQ(captions.mid(0, 4),
              (QStringList{QStringLiteral("Imprime"), QStringLiteral("&Excel"), QStringLiteral("&PDF"), QString()}));
    preview.Exporta1()->trigger();
    EXPECT_EQ(exported, 1);
    // The "&" in the caption makes E the button's letter. Such a click is completed a little
    // later, hence the wait for the second run.
    key(Qt::Key_E, Qt::AltModifier); // the button's own letter
    EXPECT_TRUE(QTest::qWaitFor([&] { return exported == 2; }));
}

// The side panel lists the report's groups once the pages are laid out; a click on an entry,
// or Enter on one reached with the arrow keys, shows the page that group starts on.
TEST(PreviewOutlinePanel, ShowsTheGroupsAndJumpsToTheirFirstPage)
{
    MemoryPipeline data{{QStringLiteral("GRUPO"), QStringLiteral("TEXT")}};
    for (const char* group : {"Dianteiro", "Ponta de Agulha", "Traseiro"})
        for (int i = 1; i <= 80; ++i) // two pages each
            data.addRow({QString::fromUtf8(group), QStringLiteral("Linha %1").arg(i)});
    Report report;
    report.setPipeline(&data);
    Group& group = report.addGroup(QStringLiteral("gGrupo"), QStringLiteral("GRUPO"));
    // Starting a page for each group puts the three groups, at two pages each, on pages 1, 3 and
    // 5, the numbers checked below.
    group.setNewPage(true);
    group.header().setHeightMm(6);
    report.detail().setHeightMm(5);
    report.detail().add<DbText>(QStringLiteral("line"))->setField(QStringLiteral("TEXT"));
    report.setOutline({{QStringLiteral("gGrupo"), QStringLiteral("GRUPO")}});
    QStringList shown;
    ScopedErrorPresenter recorder{[&](QWidget*, const QString& text) { shown << text; }};
    TCF_Preview7 preview;
    preview.resize(900, 600);
    preview.ppViewer1()->setReport(&report);
    ASSERT_TRUE(r14::test::showActive(preview));
    // The entries depend on the finished layout, so the test waits for the background generation
    // before it reads the panel.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview.ppViewer1()->isGenerating(); }));

    QTreeWidget* panel = preview.Indice();
    ASSERT_TRUE(panel->isVisible());
    ASSERT_EQ(panel->topLevelItemCount(), 3);
    EXPECT_EQ(panel->topLevelItem(1)->text(0), QStringLiteral("Ponta de Agulha"));
    QTreeWidgetItem* traseiro = panel->topLevelItem(2);
    // visualItemRect() is relative to the viewport, so the click goes to the viewport and not to
    // the tree around it.
    QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, panel->visualItemRect(traseiro).center());
    EXPECT_EQ(preview.ppViewer1()->absolutePageNo(), 5);
    EXPECT_EQ(preview.NumEdit1()->text(), QStringLiteral("5"));
    // Moves from the third entry to the second, and Enter then shows page 3, where "Ponta de
    // Agulha" starts.
    QTest::keyClick(panel, Qt::Key_Up);
    QTest::keyClick(panel, Qt::Key_Return);
    EXPECT_EQ(preview.ppViewer1()->absolutePageNo(), 3);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();

    // A report without an outline keeps the whole width for its pages.
    report.setOutline({});
    // The changed outline takes effect with the next generation, which hiding and showing the
    // window brings about.
    preview.hide();
    ASSERT_TRUE(r14::test::showActive(preview));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview.ppViewer1()->isGenerating(); }));
    EXPECT_FALSE(panel->isVisible());
}

// Rows that come slowly once `slow` is set, as from a busy server: long work on a short report.
class SlowPipeline : public MemoryPipeline
{
public:
    using MemoryPipeline::MemoryPipeline;
    // Waits 300 microseconds for each value read: 6000 rows with one field take at least 1.8
    // seconds, enough to outlast the second after which the progress window is due.
    QVariant value(int row, int column) const override
    {
        if (slow)
            QThread::usleep(300);
        return MemoryPipeline::value(row, column);
    }
    bool slow = false;
};

// Writing a long report to PDF shows the busy cursor at once and, past a second, a progress
// window whose "Cancelar" stops the work: the earlier file stays as it was, nothing is reported
// and the cursor comes back.
TEST(PreviewLongWork, BusyCursorAtOnceThenAProgressWindowWhoseCancelarStopsTheWork)
{
    r14::test::TempDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    SlowPipeline data{{QStringLiteral("TEXT")}};
    for (int i = 1; i <= 6000; ++i)
        data.addRow({QStringLiteral("Linha %1").arg(i)});
    Report report;
    report.setPipeline(&data);
    report.detail().setHeightMm(5);
    report.detail().add<DbText>(QStringLiteral("line"))->setField(QStringLiteral("TEXT"));
    QStringList shown;
    ScopedErrorPresenter recorder{[&](QWidget*, const QString& text) { shown << text; }};
    TCF_Preview7 preview;
    preview.resize(900, 600);
    preview.ppViewer1()->setReport(&report);
    // Switched on before the window is shown, so the background layout is slow too and most pages
    // are still missing when the PDF is asked for.
    data.slow = true;
    ASSERT_TRUE(r14::test::showActive(preview));
    ASSERT_LT(preview.ppViewer1()->document()->pagesLaidOut(), 50) << "the rest is for the PDF to lay out";

    r14::test::TempDir folder;
    const QString path = folder.file(QStringLiteral("longo.pdf"));
    {
        // The block closes the file at its end, so the old content is on disk before the PDF is
        // written to the same path.
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("anterior");
    }
    // The first override cursor seen after the overwrite question and before the progress window;
    // it stays empty if none appears.
    std::optional<Qt::CursorShape> cursorBeforeWindow;
    QString cancelCaption;
    QElapsedTimer clock;
    // Stays -1 if the progress window does not come, which the lower limit below then reports.
    qint64 windowAfterMs = -1;
    QTimer driver;
    driver.setInterval(10);
    // Ticks through the stages in turn: it names the file, agrees to overwrite it, watches the
    // cursor while no dialog is up, and finally presses the progress window's button. Which stage
    // it is follows from the type of the active modal window.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && dialog->isVisible()) {
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            // From the dialog's own loop: it asks whether to write over the file, and this
            // driver must be free to answer.
            QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); });
            return;
        }
        if (auto* replace = qobject_cast<QMessageBox*>(modal)) {
            replace->button(QMessageBox::Yes)->click(); // yes, write over the earlier file
            // Time is measured from the agreement to overwrite, when the work can begin; a running
            // clock also tells later ticks that the cursor is worth looking at.
            clock.start();
            return;
        }
        if (!clock.isValid())
            return;
        auto* progress = qobject_cast<QProgressDialog*>(modal);
        if (!progress) {
            if (!cursorBeforeWindow && QApplication::overrideCursor())
                cursorBeforeWindow = QApplication::overrideCursor()->shape();
            return;
        }
        // The window may stay for a few ticks after the click; only its first sighting is timed
        // and answered.
        if (windowAfterMs >= 0)
            return;
        windowAfterMs = clock.elapsed();
        for (QPushButton* button : progress->findChildren<QPushButton*>()) {
            cancelCaption = button->text();
            QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    driver.start();
    // The viewer's own busy cursor while it lays out the rest in the background, if any.
    auto cursorNow = [] {
        return QApplication::overrideCursor() ? std::optional(QApplication::overrideCursor()->shape()) : std::nullopt;
    };
    // Taken just before the click, because the background layout may have set a cursor already.
    // The one after cancelling must equal this, not necessarily be absent.
    const std::optional<Qt::CursorShape> cursorBefore = cursorNow();
    preview.B_PDF()->click();

    ASSERT_TRUE(cursorBeforeWindow.has_value()) << "no busy cursor seen";
    EXPECT_EQ(*cursorBeforeWindow, Qt::WaitCursor);
    // Leaves 100 ms of slack below the second for timer inaccuracy.
    EXPECT_GE(windowAfterMs, 900) << "the window waits for a second of work";
    EXPECT_LE(windowAfterMs, 2500);
    EXPECT_EQ(cancelCaption, QStringLiteral("Cancelar"));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("anterior"));
    // Only the earlier file is in the folder, so the stopped work has left no partial or temporary
    // file beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("longo.pdf")});
    EXPECT_EQ(cursorNow(), cursorBefore) << "the cursor as it was";
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(preview.isVisible());
}

// Counting the pages of a long report as the preview opens shows the progress window too;
// "Cancelar" there closes the preview, which has nothing to show yet.
TEST(PreviewLongWork, CancelarWhileThePagesAreCountedClosesThePreview)
{
    SlowPipeline data{{QStringLiteral("TEXT")}};
    // At 300 microseconds a value, one pass over 8000 rows takes at least 2.4 seconds, so the
    // progress window has time to appear.
    for (int i = 1; i <= 8000; ++i)
        data.addRow({QStringLiteral("Linha %1").arg(i)});
    data.slow = true;
    Report report;
    report.setPipeline(&data);
    report.detail().setHeightMm(5);
    auto* memo = report.detail().add<DbMemo>(QStringLiteral("line")); // measured in both passes
    memo->setField(QStringLiteral("TEXT"));
    memo->setGeometryMm(0, 0, 80, 4);
    report.pageFooter().setHeightMm(5);
    // Printing "page N of M" needs the total before the first page can be completed, which forces
    // a pass over the whole report to count the pages.
    report.pageFooter().add<SystemVariable>(QStringLiteral("page"))->setVariable(SystemVariableKind::PageNofM);
    ASSERT_TRUE(report.usesPageCount());
    QStringList shown;
    ScopedErrorPresenter recorder{[&](QWidget*, const QString& text) { shown << text; }};
    TCF_Preview7 preview;
    preview.ppViewer1()->setReport(&report);
    QString cancelCaption;
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()))
            for (QPushButton* button : progress->findChildren<QPushButton*>()) {
                cancelCaption = button->text();
                QTest::mouseClick(button, Qt::LeftButton);
            }
    });
    driver.start();
    // Plain show() and not showActive(), because this window is expected to close by itself and
    // need not become active first.
    preview.show();
    // The limit is far above the few seconds the count needs, so a slow machine does not fail the
    // test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview.isVisible(); }, 20000));
    EXPECT_EQ(cancelCaption, QStringLiteral("Cancelar"));
    EXPECT_FALSE(preview.Executed());
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
}

// Opens the preview through the form that owns the modal call, closes it with its exit button and
// checks that both the global pointer and the window itself are gone.
TEST(PreviewExecute, PreviewShowsTheReportModallyAndReleasesTheWindow)
{
    MemoryPipeline data{{QStringLiteral("TEXT")}};
    data.addRow({QStringLiteral("Linha 1")});
    Report report;
    report.setPipeline(&data);
    report.detail().setHeightMm(5);
    report.detail().add<DbText>(QStringLiteral("line"))->setField(QStringLiteral("TEXT"));

    TCF_Print_Form7 form;
    bool modal = false;
    int pages = 0;
    // A QPointer turns null when its object is destroyed, so it can still be asked after the
    // window has been deleted.
    QPointer<TCF_Preview7> window;
    // Runs inside the modal loop that Preview() starts. Its click on the exit button ends that
    // loop; without it, Preview() would not return.
    QTimer::singleShot(0, [&] {
        window = qobject_cast<TCF_Preview7*>(QApplication::activeModalWidget());
        if (!window)
            return;
        modal = QTest::qWaitForWindowActive(window) && window == CF_Preview7;
        pages = window->ppViewer1()->pageCount();
        window->B_Sair()->click();
    });
    form.Preview(nullptr, &report);
    EXPECT_TRUE(modal);
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(CF_Preview7.isNull());
    // Objects released with deleteLater() are destroyed by a later turn of the event loop, which
    // the test does not reach; this delivers the pending deletions at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "the window is released after the preview";
}

} // namespace
