// The viewer widget under the offscreen platform: generation, paging, zoom, signals, find,
// keyboard reading and printing refused while pages are still being generated.

#include "report_test_support.h"

#include "platform/report/report_viewer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace r14::report;
using namespace r14::report::test;

namespace {

// Each test gets its own five-page report and a viewer already on screen, then assigns the report
// and starts generation itself, so it can attach spies or add rows first. Members are destroyed in
// reverse order: the viewer goes before the report it shows, and the report before the pipeline it
// reads.
class Viewer : public ::testing::Test
{
protected:
    Viewer()
    {
        report.setPipeline(&data);
        report.pageHeader().setHeightMm(10);
        report.detail().setHeightMm(5);
        addText(report.detail(), "line", "TEXT", 0, 0, 80);
        report.pageFooter().setHeightMm(5);
        // The "page N of M" text needs the total, so the pages are counted before the final
        // layout. Tests that watch the counting depend on this element.
        auto* pageNo = report.pageFooter().add<SystemVariable>("pageNo");
        pageNo->setVariable(SystemVariableKind::PageNofM);
        pageNo->setGeometryMm(150, 0, 40, 4);
        // A page holds 53 of these lines, so 53 * 5 = 265 rows fill five pages exactly. The page
        // numbers expected below rest on that figure; changing a band height changes it.
        for (int i = 1; i <= 53 * 5; ++i)
            data.addRow({QString("Linha %1").arg(i)});
        viewer.resize(800, 600);
        // The viewer must be visible: the fit zooms take their size from it, and background layout
        // rests while it is hidden.
        viewer.show();
    }

    void generateAll()
    {
        // generate() may return with later pages still to be laid out in the event loop.
        // finishGeneration() completes them at once, so tests using this helper can assert on the
        // full page count.
        viewer.generate();
        viewer.finishGeneration();
    }

    MemoryPipeline data{{"TEXT"}};
    Report report;
    ReportViewer viewer;
};

TEST_F(Viewer, GeneratesPagesAndPagesThroughThemWithSignals)
{
    viewer.setReport(&report);
    // The spies are attached before generation because showing page 1 already emits pageChanged,
    // and that signal is the first entry in the expected list.
    QSignalSpy pages(&viewer, &ReportViewer::pageChanged);
    QSignalSpy statuses(&viewer, &ReportViewer::statusChanged);
    generateAll();
    EXPECT_EQ(viewer.pageCount(), 5);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_EQ(viewer.status(), "Página 1 de 5");
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(statuses.last().at(0).toString(), "Página 1 de 5");

    struct Step
    {
        std::function<void()> action;
        int page;
    };
    // The steps build on each other, each starting from the page the previous one left. nextPage()
    // on page 5 stays there, gotoPage(99) stops at the last page and gotoPage(0) at the first.
    const std::vector<Step> steps = {
        {[&] { viewer.nextPage(); }, 2},   {[&] { viewer.gotoPage(4); }, 4}, {[&] { viewer.lastPage(); }, 5},
        {[&] { viewer.nextPage(); }, 5},   {[&] { viewer.priorPage(); }, 4}, {[&] { viewer.firstPage(); }, 1},
        {[&] { viewer.gotoPage(99); }, 5}, {[&] { viewer.gotoPage(0); }, 1}};
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].action();
        EXPECT_EQ(viewer.absolutePageNo(), steps[i].page) << "step " << i;
    }
    EXPECT_EQ(viewer.status(), "Página 1 de 5");
    QList<int> seen;
    for (const auto& args : pages)
        seen << args.at(0).toInt();
    // Eight signals: page 1 from generation, then seven from the eight steps, since nextPage() on
    // the last page changes nothing and must stay silent.
    EXPECT_EQ(seen, QList<int>({1, 2, 4, 5, 4, 1, 5, 1})) << "one signal per actual page change";
}

TEST_F(Viewer, ZoomModesFitThePageAndHundredIsActualSize)
{
    viewer.setReport(&report);
    generateAll();
    viewer.setZoomMode(ReportViewer::ZoomMode::WholePage);
    const int whole = viewer.zoomPercentage();
    viewer.setZoomMode(ReportViewer::ZoomMode::PageWidth);
    const int width = viewer.zoomPercentage();
    EXPECT_GT(width, whole) << "a portrait page is narrower than it is tall";
    EXPECT_LE(viewer.scrollArea()->widget()->height() - 60, viewer.scrollArea()->viewport()->height() * 2);

    viewer.setZoomMode(ReportViewer::ZoomMode::WholePage);
    // The single extra pixel leaves room for rounding; anything taller would need a scroll bar.
    EXPECT_LE(viewer.scrollArea()->widget()->height(), viewer.visibleHeight() + 1) << "whole page: no vertical scrolling";

    // Setting a percentage also leaves the fit mode, otherwise the next resize would replace the
    // chosen zoom.
    viewer.setZoomPercentage(100);
    EXPECT_EQ(viewer.zoomMode(), ReportViewer::ZoomMode::Percentage);
    // The page width is in points, 72 to the inch. At 96 dpi, 595.28 * 96 / 72 rounds to 794, and
    // the 60 pixels the page widget has around the page make 854.
    const int expectedWidth = qRound(595.28 * viewer.logicalDpiX() / 72.0) + 60;
    EXPECT_NEAR(viewer.scrollArea()->widget()->width(), expectedWidth, 2);
    EXPECT_GT(viewer.verticalRange(), viewer.visibleHeight());
    EXPECT_GT(viewer.verticalLineStep(), 0);
}

// The page width as the fit zooms should make it: the widest viewport the scroll area can have,
// less a vertical scroll bar in page-width mode (the page scrolls down, never sideways).
void expectPageWidthFits(const ReportViewer& viewer)
{
    QScrollArea* scroll = viewer.scrollArea();
    // maximumViewportSize() is the viewport as if no scroll bars were shown, so the result does
    // not depend on whether one is visible now. The vertical bar's width is then always taken off.
    const int available = scroll->maximumViewportSize().width() - scroll->verticalScrollBar()->sizeHint().width();
    const int page = scroll->widget()->width();
    EXPECT_LE(page, available);
    // The lower bound allows 2 percent for rounding: with 880 pixels available the page must be at
    // least 880 - 17 = 863 wide. A zoom left over from a narrower window falls below it.
    EXPECT_GE(page, available - available / 50) << "page width " << page << " in a viewport of " << available;
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
}

// A report assigned while the viewer still waits hidden in its window (the preview form's
// order): the fit zooms take the size the viewer gets when shown, and follow later resizes.
TEST(ViewerFit, FitZoomsFollowTheSizeGivenWhenShownAndOnResize)
{
    MemoryPipeline data{{"TEXT"}};
    data.addRow({QStringLiteral("Linha")});
    Report report;
    report.setPipeline(&data);
    // Declared after the report and the data, the window is destroyed before them, and it takes
    // the viewer, its child through the layout, with it.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* viewer = new ReportViewer;
    layout->addWidget(viewer);
    viewer->setReport(&report);
    viewer->generate();
    viewer->finishGeneration();

    window.resize(900, 700);
    window.show();
    // Layout and resize events must be handled before measuring; until then the viewer may still
    // have its size from before it was shown.
    QCoreApplication::processEvents();
    // No zoom mode was set, so this also fixes page width as the default. The width check below
    // means nothing in another mode.
    ASSERT_EQ(viewer->zoomMode(), ReportViewer::ZoomMode::PageWidth);
    expectPageWidthFits(*viewer);

    const int narrow = viewer->zoomPercentage();
    window.resize(1300, 700);
    QCoreApplication::processEvents();
    expectPageWidthFits(*viewer);
    EXPECT_GT(viewer->zoomPercentage(), narrow);

    viewer->setZoomMode(ReportViewer::ZoomMode::WholePage);
    // Only the height shrinks, from 700 to 500, so the whole-page zoom has to follow the height
    // and not just the width.
    window.resize(1300, 500);
    QCoreApplication::processEvents();
    EXPECT_LE(viewer->scrollArea()->widget()->height(), viewer->scrollArea()->maximumViewportSize().height());
    EXPECT_GE(viewer->scrollArea()->widget()->height(), viewer->scrollArea()->maximumViewportSize().height() * 49 / 50);
}

TEST_F(Viewer, PageDownAtTheBottomTurnsToTheNextPageTop)
{
    viewer.setReport(&report);
    generateAll();
    // At 150 percent the page is taller than the viewport, so there is a bottom to reach. Events
    // are handled first so that the bar's maximum is the one for this zoom.
    viewer.setZoomPercentage(150);
    QCoreApplication::processEvents();
    QScrollBar* bar = viewer.scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QTest::keyClick(viewer.scrollArea(), Qt::Key_PageDown);
    EXPECT_EQ(viewer.absolutePageNo(), 2);
    EXPECT_EQ(viewer.verticalPosition(), 0);
    QTest::keyClick(viewer.scrollArea(), Qt::Key_PageUp);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    // Paging up from the top lands at the bottom of the previous page, so reading backwards
    // continues where that page ends. The maximum is the same because both pages have the same
    // size.
    EXPECT_EQ(viewer.verticalPosition(), bar->maximum());
    QTest::keyClick(viewer.scrollArea(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(viewer.absolutePageNo(), 5);
    QTest::keyClick(viewer.scrollArea(), Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(viewer.absolutePageNo(), 5) << "Ctrl+Shift+Home only scrolls";
    EXPECT_EQ(viewer.verticalPosition(), 0);
}

TEST_F(Viewer, FindsTextAcrossPagesAndCyclesThroughMatches)
{
    viewer.setReport(&report);
    generateAll();
    EXPECT_TRUE(viewer.findText("linha 200"));
    EXPECT_EQ(viewer.matchCount(), 1);
    // Three full pages hold rows 1 to 159, so row 200 is on page 4, which holds 160 to 212. The
    // lower-case search also shows that case is ignored.
    EXPECT_EQ(viewer.absolutePageNo(), 4);
    EXPECT_TRUE(viewer.findText("Linha 5"));
    EXPECT_EQ(viewer.matchCount(), 11) << "Linha 5 and Linha 50 to 59";
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_TRUE(viewer.findNext());
    // The second match is "Linha 50", still among the 53 rows of page 1, so moving to it turns no
    // page.
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_FALSE(viewer.findText("inexistente"));
}

// Finding folds case as a reader does, also beyond ASCII and beyond Latin-1, and never joins
// the end of one text to the start of the next.
TEST_F(Viewer, FindsLettersOfAnyCaseAndNeverAcrossTwoTexts)
{
    data.addRow({QString("EXPEDIÇÃO Ōsaka")});
    viewer.setReport(&report);
    generateAll();
    const struct
    {
        const char* typed;
        int matches;
    } cases[] = {
        {"expedição", 1},
        {"ōSAKA", 1},          // beyond Latin-1: compared text by text
        {"Linha 1Linha 2", 0}, // two texts one after the other
        {"1\nLinha", 0},
    };
    for (const auto& c : cases) {
        viewer.findText(QString::fromUtf8(c.typed));
        EXPECT_EQ(viewer.matchCount(), c.matches) << c.typed;
    }
}

TEST_F(Viewer, ShowsTheFirstPageBeforeTheLastIsLaidOutAndRefusesToPrintMeanwhile)
{
    // With the fixture's 265 rows this makes 405 pages, enough for generate() to return long
    // before the last is laid out.
    for (int i = 0; i < 53 * 400; ++i)
        data.addRow({QString("Mais %1").arg(i)});
    viewer.setReport(&report);
    viewer.generate();
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    ASSERT_TRUE(viewer.isGenerating());
    EXPECT_LT(viewer.document()->pagesLaidOut(), 400);
    EXPECT_TRUE(viewer.status().startsWith("Gerando")) << viewer.status().toStdString();
    EXPECT_FALSE(viewer.print());
    // Background layout advances only when events are handled, so the test has to run the loop
    // until it ends.
    while (viewer.isGenerating())
        QCoreApplication::processEvents();
    EXPECT_EQ(viewer.pageCount(), 405);
    EXPECT_EQ(viewer.document()->pagesLaidOut(), 405);
    EXPECT_EQ(viewer.status(), "Página 1 de 405");
}

TEST_F(Viewer, AClosedWindowLaysOutNothingInTheBackgroundAndGoesOnWhenShownAgain)
{
    // A closed preview lives on until its deletion is handled; meanwhile it must neither work
    // nor hold the busy cursor over the window the clerk went back to.
    for (int i = 0; i < 53 * 400; ++i)
        data.addRow({QString("Mais %1").arg(i)});
    QWidget window;
    // A viewer of its own, as a child of a window, is needed here: hiding the window must hide the
    // viewer without a call on the viewer itself.
    ReportViewer& pages = *new ReportViewer(&window);
    window.resize(800, 600);
    window.show();
    pages.setReport(&report);
    pages.generate();
    ASSERT_TRUE(pages.isGenerating());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    window.hide();
    const int laidOut = pages.document()->pagesLaidOut();
    // Many rounds, so that a timer or queued step left running after the hide would get its turn
    // and show up as extra pages.
    for (int i = 0; i < 200; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(pages.document()->pagesLaidOut(), laidOut);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    window.show();
    EXPECT_NE(QApplication::overrideCursor(), nullptr) << "still at work, busy again";
    while (pages.isGenerating())
        QCoreApplication::processEvents();
    EXPECT_EQ(pages.pageCount(), 405);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Viewer, AnErrorWhileLayingOutInTheBackgroundIsReportedAndKeepsTheFirstPages)
{
    // With "page N of M" visible the pages would be counted first and the handler below would
    // throw during that count. Hidden, it throws at its 5300th call, around page 100, well into
    // the background layout.
    report.pageFooter().setVisible(false);
    report.findElement("pageNo")->setVisible(false);
    for (int i = 0; i < 53 * 400; ++i)
        data.addRow({QString("Mais %1").arg(i)});
    int details = 0;
    report.detail().setBeforePrint([&] {
        if (++details == 53 * 100)
            throw std::runtime_error("ORA-03113: end-of-file on communication channel");
    });
    viewer.setReport(&report);
    QSignalSpy failures(&viewer, &ReportViewer::generationFailed);
    viewer.generate();
    while (viewer.isGenerating())
        QCoreApplication::processEvents();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().at(0).toString().startsWith("ORA-03113"));
    EXPECT_TRUE(viewer.status().contains("ORA-03113"));
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    viewer.nextPage();
    EXPECT_EQ(viewer.absolutePageNo(), 2) << "pages laid out before the error stay viewable";
}

TEST_F(Viewer, PageOneShowsWhatItShowsWhenPaintedAgain)
{
    // Page 1 is painted while the pages are counted, from a layout made before the count; a
    // header whose handler changes it at every print makes that layout differ from page 1's.
    auto* printed = addLabel(report.pageHeader(), "printed", QString(), 0, 0, 60);
    int prints = 0;
    for (const bool changing : {false, true}) {
        // The second pass must start from the same caption as the first, before its handler begins
        // to change it.
        printed->setCaption("Impresso");
        report.pageHeader().setBeforePrint([&, changing] {
            if (changing)
                printed->setCaption(QString("Impresso %1 vezes").arg(++prints));
        });
        viewer.setReport(&report);
        viewer.generate();
        const QImage first = viewer.grab().toImage();
        // Going to 100 percent and back to page width makes the viewer paint page 1 afresh at the
        // size of the first picture, so the two images can be compared whole.
        viewer.setZoomPercentage(100);
        viewer.setZoomMode(ReportViewer::ZoomMode::PageWidth);
        const QImage again = viewer.grab().toImage();
        EXPECT_EQ(first, again) << (changing ? "a header that changes at every print" : "a header that stays");
        viewer.finishGeneration();
    }
    // More prints than the five pages prove that the header was laid out more than once, so the
    // changing case did test what it is meant to.
    EXPECT_GT(prints, 5);
}

// Page 1 reaches the screen while the pages are still being counted (a reader waits for it, its
// count can follow), and it is the page that stays once they are.
TEST_F(Viewer, ShowsPageOneWhileItsPagesAreCountedAndKeepsItAfter)
{
    for (int i = 0; i < 53 * 400; ++i)
        data.addRow({QString("Mais %1").arg(i)});
    viewer.setReport(&report);
    bool shownWhileCounting = false;
    QImage whileCounting;
    viewer.generate([&](int, int) {
        // Only the first progress call before any page is laid out is used; later calls belong to
        // the layout or would overwrite the picture.
        if (!whileCounting.isNull() || viewer.document()->pagesLaidOut() > 0)
            return;
        QCoreApplication::processEvents(); // as a long command's progress does
        // Read before grab(), which renders the widget itself and so proves nothing about what was
        // already on screen.
        shownWhileCounting = viewer.pageOnScreen();
        whileCounting = viewer.grab().toImage();
    });
    ASSERT_FALSE(whileCounting.isNull()) << "the count reported no progress";
    EXPECT_TRUE(shownWhileCounting);
    EXPECT_EQ(viewer.grab().toImage(), whileCounting);
    viewer.finishGeneration();
    EXPECT_EQ(viewer.status(), "Página 1 de 405");
}

} // namespace
