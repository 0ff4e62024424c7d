// PDF and printer output read back with poppler's tools, and the template loader.

#include "report_test_support.h"

#include "platform/report/background_deflate.h"
#include "platform/report/report_output.h"
#include "platform/report/template_loader.h"
#include "support/build_machine_tool.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPageRanges>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

#include <deque>

using namespace r14::report;
using namespace r14::report::test;
using r14::test::runTool;

namespace {

// Takes the number from pdfinfo's "Pages:" line: the label is six characters, so "Pages:   3"
// gives "3" once trimmed. With no such line the result is -1, a count that can't equal an expected
// one.
int pdfPages(const QString& path)
{
    const QString info = runTool("pdfinfo", {path});
    for (const QString& line : info.split('\n')) {
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

// Builds afresh for each test a small report: a header with a bold title, one framed PESO value
// per row, and a footer with the page number and total. The 120 rows of 5 mm come to 600 mm, more
// than two full A4 heights (594 mm), which is why the tests expect three pages.
class ReportOutput : public ::testing::Test
{
protected:
    ReportOutput()
    {
        report.setPipeline(&data);
        report.pageHeader().setHeightMm(10);
        addLabel(report.pageHeader(), "title", "Mapeamento de Teste", 0, 0, 100)->setFont({"Arial", 14, true, false});
        report.detail().setHeightMm(5);
        auto* frame = report.detail().add<Shape>("cell");
        frame->setGeometryMm(0, 0, 40, 5);
        // The format has a positive and a negative part, both with thousands grouping and three
        // decimals. The first row's -1234.5671 must come out as "-1.234,567", which covers the
        // sign, the rounding and the Portuguese separators at once.
        addText(report.detail(), "weight", "PESO", 1, 0.5, 38)->setDisplayFormat("#,0.000;-#,0.000");
        report.pageFooter().setHeightMm(5);
        auto* pageNo = report.pageFooter().add<SystemVariable>("pageNo");
        // Prints "Página 1 de 3". The total is part of the text, so it isn't known until the whole
        // report has been laid out.
        pageNo->setVariable(SystemVariableKind::PageNofM);
        pageNo->setGeometryMm(150, 0, 40, 4);
        for (int i = 0; i < 120; ++i)
            data.addRow({i == 0 ? -1234.5671 : double(i)});
    }

    // Declared before the report, which is given its address: members are destroyed in reverse
    // order, so the rows outlive the report that reads them.
    MemoryPipeline data{{"PESO"}};
    Report report;
    r14::test::TempDir dir;
};

TEST_F(ReportOutput, PdfHoldsExtractableTextEmbeddedFontsAndEveryPage)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    // Bold at two sizes: one embedded face.
    addLabel(report.pageHeader(), "subtitle", "Família: Açougue", 110, 0, 60)->setFont({"Arial", 9, true, false});
    const QString path = dir.file("report.pdf");
    // Keeps the last progress value reported. Ending at 3 shows that the callback counts finished
    // pages up to the final one.
    int lastDone = 0;
    renderToPdf(report, path, [&](int done, int) { lastDone = done; });

    EXPECT_EQ(pdfPages(path), 3);
    EXPECT_EQ(lastDone, 3);
    const QString text = runTool("pdftotext", {"-layout", path, "-"});
    EXPECT_TRUE(text.contains("Mapeamento de Teste")) << text.left(300).toStdString();
    EXPECT_TRUE(text.contains("-1.234,567"));
    EXPECT_TRUE(text.contains("Página 1 de 3"));
    EXPECT_TRUE(text.contains("Página 3 de 3"));
    EXPECT_TRUE(text.contains("Família: Açougue"));
    // One subset per face ("ABCDEF+" names a subset), embedded, with a Unicode map.
    const QString fonts = runTool("pdffonts", {path});
    // The first two lines of pdffonts output are the column titles and a row of dashes; what
    // remains is one line per font.
    const QStringList rows = fonts.split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(rows.size(), 2) << fonts.toStdString();
    // The three "yes" columns are embedded, subset and Unicode map. Arial is requested but
    // Liberation Sans is what the file must hold, regular and bold, hence two rows even though
    // bold is used at 14 and 9 points.
    static const QRegularExpression subset("^[A-Z]{6}\\+LiberationSans(-Bold)?\\s.*\\syes\\s+yes\\s+yes\\s");
    for (const QString& row : rows)
        EXPECT_TRUE(subset.match(row).hasMatch()) << "embedded subset: " << row.toStdString();
}

// The darkness runs met along one row of pixels of the first page, at 600 dpi.
int rulesAcross(const QString& pdf, double yMm, r14::test::TempDir& dir)
{
    // Converts millimetres from the top of the page to a pixel row: 18.85 mm / 25.4 * 600 = 445.3,
    // cut to 445.
    const int y = int(yMm / 25.4 * 600);
    // Renders a strip one pixel high. 4960 pixels is the width of A4 at 600 dpi (210 / 25.4 *
    // 600), and -singlefile keeps the page number out of the name, so the result is row.pgm. A
    // second call in the same directory overwrites it.
    runTool("pdftoppm", {"-gray", "-r", "600", "-f", "1", "-l", "1", "-y", QString::number(y), "-H", "1",
                         "-W", "4960", "-singlefile", pdf, dir.file("row")});
    // An image that fails to load has width 0, so the loop is skipped and the count is 0, which
    // fails the caller's comparison.
    const QImage row(dir.file("row.pgm"));
    int runs = 0;
    bool dark = false;
    for (int x = 0; x < row.width(); ++x) {
        // Pixels lighter than 160 count as paper, so the faint edge of a smoothed line doesn't
        // start a run.
        const bool now = qGray(row.pixel(x, 0)) < 160;
        // Counts the step from light to dark, not the dark pixels, so a thick rule counts once.
        // Greys 255, 90, 90, 255, 40 give 2.
        runs += now && !dark;
        dark = now;
    }
    return runs;
}

// Four cells chained as a table's columns are, each starting 0.0104 in left of the previous
// one's right edge: five rules across them, on the PDF file and on the printer alike.
TEST_F(ReportOutput, NeighbouringFramesShareOneRuleOnEveryDevice)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    Band& detail = report.detail();
    report.element<Shape>("cell")->setVisible(false);
    report.element<DbText>("weight")->setVisible(false); // nothing but rules on the row looked at
    double left = 0;
    for (int i = 0; i < 4; ++i) {
        auto* cell = detail.add<Shape>(QString("col%1").arg(i));
        // Sets top and height; the zero left and width are replaced by the two calls in inches
        // that follow.
        cell->setGeometryMm(0, 0, 0, 5);
        cell->setLeftInches(left);
        cell->setWidthInches(i == 2 ? 0 : 1); // a hidden column among them
        // Chains from the values read back from the cell, not from the ones passed in. The lefts
        // run 0, 0.9896, 1.9792, 1.9688: the zero-width third cell moves the fourth slightly back.
        // qMax keeps the next left from going below zero, as it would after a zero-width first
        // cell.
        left = qMax(0.0, cell->leftInches() + cell->widthInches() - 0.0104);
    }
    const QString pdf = dir.file("cells.pdf");
    renderToPdf(report, pdf);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.file("cells-printed.pdf"));
    ReportDocument doc(report);
    doc.start();
    printDocument(doc, printer);

    // 6.35 mm down to the page header, its 10 mm, then half of the 5 mm first row. Halfway down,
    // the scan meets the upright rules; along a cell's top or bottom edge it would meet one long
    // dark run.
    const double middleOfFirstLine = 6.35 + 10 + 2.5;
    // Three visible cells side by side have two outer edges and two shared ones. A shared edge
    // drawn as two separate lines would raise the count above 4.
    EXPECT_EQ(rulesAcross(pdf, middleOfFirstLine, dir), 4) << "three cells with width";
    EXPECT_EQ(rulesAcross(dir.file("cells-printed.pdf"), middleOfFirstLine, dir), 4);
}

// Page contents are compressed on another thread; each must come back whole, in its place,
// including those still queued when the compressor is destroyed.
TEST(BackgroundDeflate, GivesEveryStreamBackWholeInItsPlace)
{
    std::vector<QByteArray> inputs;
    std::deque<std::future<QByteArray>> results;
    {
        // The inner scope destroys the compressor before the first result is read, so work still
        // waiting at that point has to be finished by the destructor for its future to hold a
        // value.
        r14::report::BackgroundDeflate deflate;
        for (int i = 0; i < 40; ++i) {
            // Length, letter and trailing number vary, so a result delivered to the wrong place
            // can't match. Letters repeat after 26, but i = 1 has 597 of 'b' and a "1", while i =
            // 27 has 3119 of 'b' and a "27".
            inputs.push_back(QByteArray(500 + 97 * i, char('a' + i % 26)) + QByteArray::number(i));
            results.push_back(deflate.submit(inputs.back(), 1));
        }
    }
    for (size_t i = 0; i < inputs.size(); ++i) {
        // qUncompress expects the uncompressed size as four big-endian bytes ahead of the zlib
        // data, and the compressor's output comes without them. The first input, 500 letters and
        // one digit, gets 00 00 01 F5 for 501.
        QByteArray framed(4, '\0');
        qToBigEndian(quint32(inputs[i].size()), framed.data());
        EXPECT_EQ(qUncompress(framed + results[i].get()), inputs[i]) << i;
    }
}

// Sets a range of pages 2 to 3 on the printer itself and checks that printDocument obeys it. The
// printed pages keep their numbers and total from the whole report, so the first sheet still reads
// "Página 2 de 3".
TEST_F(ReportOutput, PrinterPrintsThePageRangeItHolds)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.file("printed.pdf"));
    printer.setFromTo(2, 3);
    ReportDocument doc(report);
    doc.start();
    printDocument(doc, printer);

    // The test sets no document name on the printer, so this one has to come from the printing
    // code.
    EXPECT_EQ(printer.docName(), "Report");
    EXPECT_EQ(pdfPages(dir.file("printed.pdf")), 2);
    const QString text = runTool("pdftotext", {dir.file("printed.pdf"), "-"});
    EXPECT_FALSE(text.contains("Página 1 de 3"));
    EXPECT_TRUE(text.contains("Página 2 de 3"));
}

// The print dialog driven as a user would: the print-to-file entry of the printer list, an
// output path, Print. The pages land in that PDF file.
// A page list prints its pages alone, in order, each numbered as in the whole report.
TEST_F(ReportOutput, PrinterPrintsEveryPageOfAPageListAndNoOther)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.file("list.pdf"));
    printer.setPageRanges(QPageRanges::fromString(QStringLiteral("1, 3")));
    ReportDocument doc(report);
    doc.start();
    printDocument(doc, printer);

    // pdftotext ends each page with a form feed, so splitting there gives one text per page;
    // skipping empty parts drops the piece after the last feed.
    const QStringList pages = runTool("pdftotext", {dir.file("list.pdf"), "-"}).split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Página 1 de 3"));
    EXPECT_TRUE(pages[1].contains("Página 3 de 3"));
}

TEST_F(ReportOutput, PrintDialogPrintsToTheChosenFile)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    const QString path = dir.file("dialog.pdf");
    QString title;
    QString entry;
    bool fileField = false;
    // Queued before the dialog opens, because printWithDialog doesn't return until the dialog is
    // closed. The zero timer fires inside the dialog's own event loop. Capturing locals by
    // reference works since the callback runs while this function is still waiting in that call.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        // The child widgets are looked up by object name, so this part depends on the names used
        // inside the dialog. What is found is recorded here and checked after the dialog has
        // closed.
        if (auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"))) {
            const int toFile = printers->findText(QStringLiteral("PDF"), Qt::MatchContains);
            // When no entry contains "PDF", findText gives -1, which clears the selection; the
            // recorded entry is then empty and the check on it fails.
            printers->setCurrentIndex(toFile);
            entry = printers->currentText();
        }
        if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) {
            fileField = true;
            // Filled in after the printer is chosen, so that anything the dialog does to this
            // field on a change of printer can't replace the path.
            file->setText(path);
        }
        dialog->accept();
    });
    ReportDocument doc(report);
    const bool printed = printWithDialog(doc);

    EXPECT_EQ(title, "Imprimir");
    EXPECT_TRUE(entry.contains("PDF")) << entry.toStdString();
    EXPECT_TRUE(fileField);
    // Stops here if nothing was printed, since the checks that follow read the file.
    ASSERT_TRUE(printed);
    EXPECT_EQ(pdfPages(path), 3);
    const QString text = runTool("pdftotext", {path, "-"});
    EXPECT_TRUE(text.contains("Mapeamento de Teste"));
    EXPECT_TRUE(text.contains("Página 3 de 3"));
}

// The parent folders don't exist, so the file can't be opened; the failure must reach the caller
// as an exception instead of passing silently.
TEST_F(ReportOutput, UnwritablePdfPathIsAnError)
{
    EXPECT_THROW(renderToPdf(report, dir.file("missing/folder/report.pdf")), std::runtime_error);
}

// Shared by three tests below. Its numbers are picked for easy checking: 25.4 and 50.8 mm are
// exactly 1 and 2 inches, and A4's 210 mm less two 10 mm margins leaves 190. It nests elements in
// a region, a group footer and a sub-report, so that lookup by name is tried at each of these
// depths.
const char* kTemplate = R"({
  "name": "rpt", "units": "mm", "paper": "A4",
  "margins": { "left": 10, "top": 10, "right": 10, "bottom": 10 },
  "font": { "family": "Arial", "size": 8 },
  "pageHeader": { "name": "hdr", "height": 20, "stretch": true, "elements": [
    { "type": "label", "name": "lblTitle", "caption": "Título", "left": 25.4, "top": 1, "width": 50.8,
      "height": 5, "font": { "size": 14, "bold": true }, "align": "right" },
    { "type": "region", "name": "rgDates", "left": 0, "top": 10, "width": 100, "height": 5, "elements": [
      { "type": "label", "name": "lblFrom", "caption": "De", "left": 0, "top": 10, "width": 10, "height": 4 } ] }
  ] },
  "groups": [ { "name": "gDate", "field": "DATA", "newPage": true, "keepTogether": true,
                "header": { "height": 5, "visible": false },
                "footer": { "height": 5, "elements": [
                  { "type": "dbCalc", "name": "calcSum", "field": "PESO", "calc": "sum", "resetGroup": "gDate",
                    "format": "#,0.000;-#,0.000", "left": 0, "top": 0, "width": 30, "height": 4 } ] } } ],
  "detail": { "height": 3.44, "elements": [
    { "type": "shape", "name": "recCell", "fullHeight": true, "stretchWithBand": true, "left": 0, "width": 20 },
    { "type": "dbMemo", "name": "memoStatus", "field": "STATUS", "left": 20, "width": 40, "height": 3.44 },
    { "type": "line", "name": "lnRight", "position": "right", "weight": 0.75, "fullHeight": true, "left": 60, "width": 1 } ] },
  "summary": { "height": 10, "elements": [
    { "type": "subReport", "name": "subLegend", "top": 5, "width": 190, "height": 5, "report": {
      "title": { "height": 5, "elements": [ { "type": "label", "name": "lblLegend", "caption": "Legenda" } ] },
      "detail": { "height": 4 } } } ] },
  "pageFooter": { "height": 4, "elements": [
    { "type": "systemVariable", "name": "sysPage", "variable": "pageNofM", "align": "right",
      "left": 150, "width": 40, "height": 4 } ] }
})";

TEST(TemplateLoader, BuildsBandsGroupsAndNamedElements)
{
    const auto report = TemplateLoader::loadJson(kTemplate);
    auto* title = report->element<Label>("lblTitle");
    EXPECT_EQ(title->caption(), "Título");
    EXPECT_DOUBLE_EQ(title->leftInches(), 1.0);
    EXPECT_DOUBLE_EQ(title->widthInches(), 2.0);
    EXPECT_EQ(title->top(), 1000) << "stored in thousandths of a millimetre";
    EXPECT_TRUE(title->font().bold);
    EXPECT_EQ(title->font().size, 14);
    EXPECT_EQ(title->alignment(), TextAlign::Right);
    // An element nested in a region's own list can be found directly from the report and points
    // back to the region that holds it.
    EXPECT_EQ(report->element<Label>("lblFrom")->region(), report->element<Region>("rgDates"));
    EXPECT_DOUBLE_EQ(report->printableWidth() / 1000.0, 190.0);

    Group* g = report->findGroup("gDate");
    // Stops the test on a null group, because the lines after it dereference the pointer.
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->newPage());
    EXPECT_TRUE(g->keepTogether());
    EXPECT_FALSE(g->header().isVisible());
    EXPECT_EQ(report->element<DbCalc>("calcSum")->resetGroup(), "gDate");
    EXPECT_TRUE(report->element<Shape>("recCell")->stretchWithBand());
    EXPECT_EQ(report->element<Line>("lnRight")->position(), LinePosition::Right);
    EXPECT_EQ(report->element<Label>("lblLegend")->caption(), "Legenda") << "sub-report elements are found too";
    // Follows from the pageNofM variable in the footer, whose text includes the total number of
    // pages.
    EXPECT_TRUE(report->usesPageCount());
    // Lookup checks the type as well as the name: an existing label asked for as a DbText throws
    // the same exception as an unknown name, so callers get no null pointer to test for.
    EXPECT_THROW(report->element<DbText>("lblTitle"), std::invalid_argument);
    EXPECT_THROW(report->element<Label>("nope"), std::invalid_argument);
}

TEST(TemplateLoader, GeometryWrittenInInchesStoresNegativesAsZero)
{
    const auto report = TemplateLoader::loadJson(kTemplate);
    auto* title = report->element<Label>("lblTitle");
    title->setLeftInches(-0.0104);
    title->setWidthInches(-1);
    EXPECT_EQ(title->left(), 0);
    EXPECT_EQ(title->width(), 0);
    title->setLeftInches(0.5143);
    // 0.5143 in * 25.4 = 13.06322 mm, held as 13063 whole thousandths. Reading the length back in
    // inches therefore gives a slightly different value.
    EXPECT_EQ(title->left(), 13063);
}

// One faulty template: why describes the case in failure messages, json is the input, and mentions
// is a fragment the error text must contain.
struct BadTemplate
{
    const char* why;
    const char* json;
    const char* mentions;
};

class TemplateErrors : public ::testing::TestWithParam<BadTemplate>
{
};

// Runs once per BadTemplate. FAIL is reached when loading succeeds; it records the failure and
// returns, without passing through the catch. An exception of a type not derived from
// std::runtime_error isn't caught here, so it fails the test too.
TEST_P(TemplateErrors, NameWhatIsWrong)
{
    const BadTemplate c = GetParam();
    try {
        TemplateLoader::loadJson(c.json);
        FAIL() << c.why;
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString(e.what()).contains(c.mentions)) << c.why << ": " << e.what();
    }
}

// The expected fragments name the offending value or element, so a message has to help whoever
// edits the template. For size errors the owner comes first ("detail:", "a:", "margins:"), then
// the key and the number as written. The limit applies to the magnitude, so -63360 inches is
// refused although a small negative length is accepted as 0. Margins are stricter: -11 is refused
// for its sign alone. In the sub-report case, 298 is 1 mm past A4's long side.
INSTANTIATE_TEST_SUITE_P(
    Loader, TemplateErrors,
    ::testing::Values(
        BadTemplate{"broken JSON", R"({"detail": )", "offset"},
        BadTemplate{"unknown element type", R"({"detail": {"elements": [{"type": "barcode", "name": "b1"}]}})",
                    "barcode"},
        BadTemplate{"duplicate names",
                    R"({"detail": {"elements": [{"type": "label", "name": "x"}, {"type": "label", "name": "x"}]}})",
                    "duplicate"},
        BadTemplate{"element without a name", R"({"detail": {"elements": [{"type": "label"}]}})", "needs a name"},
        BadTemplate{"unknown alignment",
                    R"({"detail": {"elements": [{"type": "label", "name": "a", "align": "middle"}]}})", "middle"},
        BadTemplate{"unknown paper", R"({"paper": "B7"})", "B7"},
        // Beyond the page, and beyond what a length converts to: refused, not converted.
        BadTemplate{"an element's width beyond any page",
                    R"({"detail": {"elements": [{"type": "label", "name": "a", "width": 1e300}]}})",
                    "a: \"width\" is 1e+300, beyond the size of the page"},
        BadTemplate{"a band's height of minus a mile", R"({"units": "in", "detail": {"height": -63360}})",
                    "detail: \"height\" is -63360, beyond the size of the page"},
        BadTemplate{"a margin a metre wide", R"({"margins": {"left": 1000}})", "margins: \"left\" is 1000"},
        BadTemplate{"a negative margin, which would widen the bands past the page", R"({"margins": {"right": -11}})",
                    "margins: \"right\" is -11; a margin cannot be negative"},
        BadTemplate{"a sub-report's element beyond the page",
                    R"({"summary": {"elements": [{"type": "subReport", "name": "s",
                    "report": {"detail": {"elements": [{"type": "label", "name": "b", "top": 298}]}}}]}})",
                    "b: \"top\" is 298"}));

// The accepting side of the size limit: 297 mm equals A4's long side and is kept. The line's
// height of 210 also loads inside a 5 mm band, so lengths are measured against the page and not
// against the band.
TEST(TemplateLoader, LengthsUpToThePagesLongestSideAreKept)
{
    const auto report = TemplateLoader::loadJson(R"({"paper": "A4", "orientation": "landscape", "detail": {"height": 5,
        "elements": [{"type": "line", "name": "across", "left": 0, "width": 297, "top": -2, "height": 210}]}})");
    auto* line = report->element<Line>("across");
    EXPECT_EQ(line->width(), 297000) << "the whole long side";
    EXPECT_EQ(line->top(), 0) << "a negative length counts as 0";
}

TEST(TemplateLoader, LoadsFromAFileAndReportsAMissingOne)
{
    r14::test::TempDir dir;
    QFile f(dir.file("t.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kTemplate);
    // Closing flushes the buffered text to disk before loadFile opens the same path.
    f.close();
    EXPECT_EQ(TemplateLoader::loadFile(dir.file("t.json"))->name(), "rpt");
    // A missing file raises std::runtime_error, the same type as a faulty template, so one handler
    // covers both.
    EXPECT_THROW(TemplateLoader::loadFile(dir.file("none.json")), std::runtime_error);
}

} // namespace
