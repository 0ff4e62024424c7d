// Report engine benchmark: a synthetic 10-column listing shaped like the shipping report (five
// nested groups with totals, a frame around every cell, one wrapping column, page header and
// footer with "page N of M", about 36 detail lines a page) over 10,000 and 100,000 rows.
// Prints, per size: layout time, PDF writing time, pages, peak memory, time until the viewer
// shows page 1, and the floor: painting the same texts and frames into a PDF with no layout.

#include "platform/os/process_usage.h"
#include "platform/report/report_output.h"
#include "platform/report/report_viewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace r14::report;

namespace {

// The first five names are the fields the groups break on and the last ten are the printed cells,
// in the order of kFields. paintFloorMs() relies on this split when it reads columns 5 to 14, and
// addRow() in fillData() must list its values in the same order.
const QStringList kColumns = {"GRUPO", "DATA", "PEDIDO", "NOTA", "PRODUTO", "CAMARA", "LOTE", "SEQUENCIA",
                              "BANDA", "SISBOV", "PESO", "SIF", "HORARIO", "HABILITACAO", "STATUS"};
// Fractions of the printable width, one for each entry of kFields. They add up to 0.9967, not 1,
// and neighbouring cells also overlap a little, so a change to one share shifts the cells to its
// right.
const double kShares[10] = {0.0676, 0.0424, 0.0934, 0.0570, 0.1682, 0.0963, 0.0411, 0.1099, 0.0954, 0.2254};
const char* kFields[10] = {"CAMARA", "LOTE", "SEQUENCIA", "BANDA", "SISBOV", "PESO", "SIF", "HORARIO", "HABILITACAO", "STATUS"};

// Derives every value from the row number alone, so two runs over the same count lay out identical
// data and their times can be compared.
void fillData(MemoryPipeline& data, int rows)
{
    data.setColumns(kColumns);
    data.reserve(rows);
    const QString statusShort = QStringLiteral("EUA, UE");
    const QString statusLong = QStringLiteral("EUA, UE, CHINA, HONG KONG, CHILE, RUSSIA, ARABIA SAUDITA");
    const QString side[2] = {QStringLiteral("A"), QStringLiteral("B")};
    const QString hab = QStringLiteral("UE/HILTON");
    for (int i = 0; i < rows; ++i) {
        // Integer division makes the runs of equal values that the groups break on: a note lasts
        // 36 rows, an order 72, a date 2,400 and a family 40,000. 10,000 rows therefore give one
        // family, 5 dates and 278 notes, while 100,000 rows give 3 families. The product changes
        // every 12 rows, three to a note. One row in seven carries the long status, which is what
        // makes the wrapping column grow.
        data.addRow({QStringLiteral("Traseiro %1").arg(i / 40000 + 1),
                     QDate(2024, 1, 1).addDays(i / 2400),
                     qlonglong(100000 + i / 72),
                     QStringLiteral("%1").arg(500000 + i / 36),
                     qlonglong(4000 + (i / 12) % 50),
                     qlonglong(1 + i % 9),
                     qlonglong(200 + i / 500),
                     qlonglong(i % 1000 + 1),
                     side[i % 2],
                     QStringLiteral("105%1").arg(i, 12, 10, QLatin1Char('0')),
                     60.0 + (i % 977) * 0.173,
                     QStringLiteral("1234"),
                     QStringLiteral("%1:%2").arg(6 + i % 12, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')),
                     hab,
                     i % 7 == 0 ? statusLong : statusShort});
    }
}

// Builds the layout band by band and runs no query or layout itself. The report is given the
// address of the data, so the data must outlive it; run() declares the data first for that reason.
void buildReport(Report& report, MemoryPipeline& data)
{
    report.setPipeline(&data);
    // The printable width in inches: column positions are computed from it in inches, while the
    // other measures are in millimetres.
    const double W = inchesFromMicro(report.printableWidth());
    FontSpec bold{"Arial", 9, true, false};
    FontSpec plain{"Arial", 8, false, false};

    Band& header = report.pageHeader();
    header.setHeightMm(50);
    auto* title = header.add<Label>("title");
    title->setCaption("Mapeamento Expedição Quartos");
    title->setFont({"Arial", 14, true, false});
    title->setGeometryMm(109.5, 11.6, 85.2, 5.8);
    auto* frame = header.add<Shape>("filterFrame");
    frame->setGeometryMm(0, 17.2, 0, 32.2);
    frame->setFullWidth(true);
    for (int i = 0; i < 5; ++i) {
        auto* l = header.add<Label>(QString("filter%1").arg(i));
        l->setCaption(QString("Filtro %1: <Todos>").arg(i));
        l->setFont(plain);
        l->setGeometryMm(10, 19.6 + i * 4.3, 120, 3.6);
    }

    const char* groupFields[5] = {"GRUPO", "DATA", "PEDIDO", "NOTA", "PRODUTO"};
    const char* captions[5] = {"Total Família", "Total Data", "Total Pedido", "Total NF", "Total Produto"};
    // Groups are added from the outermost to the innermost, following the first five entries of
    // kColumns. Both arrays above are indexed by the same g, so they must stay in step.
    for (int g = 0; g < 5; ++g) {
        Group& group = report.addGroup(QString("g%1").arg(g), groupFields[g]);
        group.setKeepTogether(g == 0);
        // The fourth group, NOTA, needs a taller header because it also holds the row of column
        // captions, which is thus repeated for every note and not once a page.
        group.header().setHeightMm(g == 3 ? 16 : 5);
        auto* cap = group.header().add<DbText>(QString("g%1Value").arg(g));
        cap->setField(groupFields[g]);
        cap->setFont(bold);
        cap->setGeometryMm(2, 0.5, 120, 4);
        auto* box = group.header().add<Shape>(QString("g%1Box").arg(g));
        box->setFillColor(QColor("#EFEFEF"));
        box->setPenWidth(0);
        box->setGeometryMm(0, 0, 0, 0.3);
        box->setFullWidth(true);
        if (g == 3) {
            // Each caption cell starts 0.0104 inch before the previous one ends, so that adjoining
            // frames share a border instead of drawing a double line. The detail cells below
            // repeat this arithmetic, and the two must change together or captions and values
            // drift apart.
            double left = 0;
            for (int c = 0; c < 10; ++c) {
                const double w = W * kShares[c];
                auto* rect = group.header().add<Shape>(QString("hdrRect%1").arg(c));
                rect->setGeometryMm(0, 7.4, 0, 8.7);
                // Left and width come after setGeometryMm(), whose zeros for them are only
                // fillers; in the other order the fillers would win.
                rect->setLeftInches(left);
                rect->setWidthInches(w);
                auto* lbl = group.header().add<Label>(QString("hdrLabel%1").arg(c));
                lbl->setCaption(kFields[c]);
                lbl->setFont(bold);
                lbl->setAlignment(TextAlign::Center);
                lbl->setGeometryMm(0, 9.5, 0, 4);
                // The text is inset by 0.0313 inch on each side, hence the width reduced by twice
                // that, 0.0626.
                lbl->setLeftInches(left + 0.0313);
                lbl->setWidthInches(w - 0.0626);
                left += w - 0.0104;
            }
        }
        Band& footer = group.footer();
        footer.setHeightMm(4.8);
        auto* fbox = footer.add<Shape>(QString("g%1FooterBox").arg(g));
        fbox->setFullWidth(true);
        fbox->setFullHeight(true);
        fbox->setFillColor(QColor());
        auto* label = footer.add<Label>(QString("g%1Caption").arg(g));
        label->setCaption(captions[g]);
        label->setFont(bold);
        label->setAlignment(TextAlign::Right);
        label->setGeometryMm(2, 0.5, 20, 4);
        auto* count = footer.add<DbCalc>(QString("g%1Count").arg(g));
        count->setField("SEQUENCIA");
        count->setCalcKind(CalcKind::Count);
        // Restarts the count at each new instance of this group. Without a reset group, as in the
        // grand total of the summary, the figure runs over the whole report.
        count->setResetGroup(group.name());
        count->setFont(bold);
        count->setAlignment(TextAlign::Right);
        count->setGeometryMm(24.6, 0.5, 16, 4);
        auto* sum = footer.add<DbCalc>(QString("g%1Sum").arg(g));
        sum->setField("PESO");
        sum->setResetGroup(group.name());
        sum->setDisplayFormat("#,0.000;-#,0.000");
        sum->setFont(bold);
        sum->setAlignment(TextAlign::Right);
        sum->setGeometryMm(83.9, 0.5, 16.9, 4);
    }

    Band& detail = report.detail();
    detail.setHeightMm(3.44);
    double left = 0;
    for (int c = 0; c < 10; ++c) {
        const double w = W * kShares[c];
        auto* rect = detail.add<Shape>(QString("cellRect%1").arg(c));
        rect->setGeometryMm(0, 0, 0, 3.44);
        rect->setLeftInches(left);
        rect->setWidthInches(w);
        // The frame follows the height of its band, so when a long status wraps, all ten frames of
        // the line stay equally tall.
        rect->setStretchWithBand(true);
        TextElement* value = nullptr;
        // Only STATUS is a memo, the element that can wrap; the other nine are single texts.
        // Column 5 is PESO, the one cell with a number format.
        if (c == 9) {
            auto* memo = detail.add<DbMemo>(QString("cell%1").arg(c));
            memo->setField(kFields[c]);
            value = memo;
        } else {
            auto* text = detail.add<DbText>(QString("cell%1").arg(c));
            text->setField(kFields[c]);
            if (c == 5)
                text->setDisplayFormat("#,0.000;-#,0.000");
            value = text;
        }
        value->setFont(plain);
        value->setAlignment(TextAlign::Center);
        value->setGeometryMm(0, 0.2, 0, 3.2);
        value->setLeftInches(left + 0.0313);
        value->setWidthInches(w - 0.0626);
        left += w - 0.0104;
    }

    Band& footer = report.pageFooter();
    footer.setHeightMm(3.7);
    auto* rule = footer.add<Line>("footerRule");
    rule->setFullWidth(true);
    rule->setGeometryMm(0, 0, 0, 1);
    auto* brand = footer.add<Label>("brand");
    brand->setCaption("Relatórios R14");
    brand->setGeometryMm(0, 0.4, 30, 3.2);
    auto* when = footer.add<SystemVariable>("printedAt");
    when->setGeometryMm(148.7, 0.4, 22, 3.2);
    auto* page = footer.add<SystemVariable>("pageNo");
    // The total in "page N of M" is known only when the last page has been laid out, so this
    // element makes the layout cost include the page count.
    page->setVariable(SystemVariableKind::PageNofM);
    page->setAlignment(TextAlign::Right);
    page->setGeometryMm(160, 0.5, 37, 3.2);

    report.summary().setHeightMm(5.6);
    auto* grand = report.summary().add<DbCalc>("grandSum");
    grand->setField("PESO");
    grand->setDisplayFormat("#,0.000;-#,0.000");
    grand->setGeometryMm(150, 0.8, 30, 4);
}

// Wall and CPU time of one phase; the CPU figure is the stable one on a busy machine.
struct Stopwatch
{
    QElapsedTimer wall;
    double cpuStart = 0;
    // CPU time of the whole process in milliseconds, over all its threads: 2 s and 500,000,000 ns
    // give 2,500. It can exceed the wall time when threads work side by side.
    static double cpuNow()
    {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    }
    void restart()
    {
        wall.start();
        cpuStart = cpuNow();
    }
    // A Stopwatch is already running once declared; restart() is needed only to use it again for
    // the next phase.
    Stopwatch() { restart(); }
    double wallMs() const { return wall.nsecsElapsed() / 1e6; }
    double cpuMs() const { return cpuNow() - cpuStart; }
};

// A peak never falls during the life of the process, so a figure covers everything done before it,
// including earlier sizes. Sizes given in ascending order keep the figures meaningful.
long peakRssMb()
{
    return long(r14::os::peakResidentBytes() / (1024 * 1024));
}

// The floor: the same number of texts and cell frames a laid-out page holds, painted
// straight from the data with QPainter and no engine at all.
std::pair<double, double> paintFloorMs(const MemoryPipeline& data, int pages, int linesPerPage, const QString& path)
{
    QPdfWriter writer(path);
    // At 72 dots an inch one painter unit is one point, so the row height of 9.75 below equals the
    // 3.44 mm of a detail line in buildReport().
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    Stopwatch t;
    QPainter p(&writer);
    QFont font("Arial");
    font.setPointSizeF(8);
    p.setFont(font);
    p.setPen(QPen(Qt::black, 0.5));
    const double cellW = 559.0 / 10;
    int row = 0;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        for (int line = 0; line < linesPerPage; ++line, ++row) {
            const double y = 160 + line * 9.75;
            for (int c = 0; c < 10; ++c) {
                const QRectF cell(18 + c * cellW, y, cellW, 9.75);
                p.drawRect(cell);
                // The page count times the rounded lines a page can exceed the rows, so the row
                // number wraps round: 10,000 rows on 280 pages give 36 lines a page, 10,080 in
                // all, and the last 80 lines repeat the first rows.
                p.drawText(cell, Qt::AlignCenter, data.value(row % data.rowCount(), 5 + c).toString());
            }
        }
    }
    // Ending the painter completes the PDF, so it has to come before the clocks are read.
    p.end();
    return {t.wallMs(), t.cpuMs()};
}

// Measures one size. The phases build on each other: the layout supplies the pages that both PDF
// writers paint and the page count that the floor needs.
void run(int rows, const QString& dir)
{
    MemoryPipeline data;
    fillData(data, rows);
    Report report;
    buildReport(report, data);

    // Started after the data and the report are built, so neither counts as layout.
    Stopwatch t;
    ReportDocument doc(report);
    doc.start();
    doc.layoutAll();
    const double layoutMs = t.wallMs();
    const double layoutCpu = t.cpuMs();
    const int pages = doc.pagesLaidOut();
    const double keptMb = doc.approximateBytes() / 1048576.0;
    long texts = 0;
    long boxes = 0;
    for (int i = 0; i < pages; ++i) {
        texts += long(doc.page(i).texts.size());
        boxes += long(doc.page(i).boxes.size());
    }
    // Taken before any PDF or viewer exists, so that their memory does not count towards the
    // layout.
    const long rssAfterLayout = peakRssMb();
    if (qEnvironmentVariable("R14_BENCH_ONLY") == u"layout") { // for profiling
        std::printf("rows %d: pages %d, layout %.1f ms cpu\n", rows, pages, layoutCpu);
        return;
    }

    t.restart();
    renderToPdf(doc, dir + "/engine.pdf");
    const double pdfMs = t.wallMs();
    const double pdfCpu = t.cpuMs();
    t.restart();
    // The same laid-out pages through Qt's own painter, so the difference from the figure above is
    // the writer alone.
    renderToPdf(doc, dir + "/qt.pdf", {}, PdfEngine::QtPainter);
    const double qtMs = t.wallMs();
    const double qtCpu = t.cpuMs();
    const double pdfMb = QFileInfo(dir + "/engine.pdf").size() / 1048576.0;

    t.restart();
    ReportViewer viewer;
    viewer.resize(1000, 800);
    // The viewer gets the report and not the finished document, so its time includes laying out
    // what it needs for the first page. The remaining pages are generated after the clock is read.
    viewer.setReport(&report);
    viewer.generate();
    const double firstPageMs = t.wallMs();
    const double firstPageCpu = t.cpuMs();
    viewer.finishGeneration();

    // Finding as a clerk types: the first search lays out and reads every page once (done when
    // the find bar opens), then each keystroke searches again. Timed per keystroke, for a text
    // on every page and for one on none (the whole report read each time).
    t.restart();
    viewer.prepareFind();
    const double findPrepareMs = t.wallMs();
    // Searches for each prefix in turn, as typing does: "Total NF" makes 8 searches, from "T" to
    // the full text. Returns the mean and the worst time in wall milliseconds; the text must not
    // be empty, since the mean divides by its length.
    auto typeInto = [&viewer](const QString& text) {
        double total = 0, worst = 0;
        for (qsizetype n = 1; n <= text.size(); ++n) {
            Stopwatch key;
            viewer.findText(text.left(n));
            const double ms = key.wallMs();
            total += ms;
            worst = std::max(worst, ms);
        }
        return std::pair{total / double(text.size()), worst};
    };
    viewer.lastPage(); // the search starts from the page shown: the far end of the report
    const auto [findMean, findWorst] = typeInto(QStringLiteral("Total NF"));
    const auto [absentMean, absentWorst] = typeInto(QStringLiteral("Inexistente"));

    // Adding 0.5 before the cut to int rounds to the nearest line: 35.7 becomes 36.
    const int lines = int(rows / double(pages) + 0.5);
    const auto [floorMs, floorCpu] = paintFloorMs(data, pages, lines, dir + "/floor.pdf");

    std::printf("rows %d: pages %d (%.1f detail lines a page, %.0f texts and %.0f boxes a page)\n", rows, pages,
                rows / double(pages), double(texts) / pages, double(boxes) / pages);
    std::printf("                           wall ms    cpu ms  cpu ms a page\n");
    std::printf("  layout (both passes)  %9.1f %9.1f  %9.3f\n", layoutMs, layoutCpu, layoutCpu / pages);
    std::printf("  PDF writing           %9.1f %9.1f  %9.3f   (%.1f MB)\n", pdfMs, pdfCpu, pdfCpu / pages, pdfMb);
    std::printf("  same pages, QPainter  %9.1f %9.1f  %9.3f   (%.1f MB)\n", qtMs, qtCpu, qtCpu / pages,
                QFileInfo(dir + "/qt.pdf").size() / 1048576.0);
    std::printf("  floor: naive PDF      %9.1f %9.1f  %9.3f\n", floorMs, floorCpu, floorCpu / pages);
    std::printf("  viewer shows page 1   %9.1f %9.1f\n", firstPageMs, firstPageCpu);
    std::printf(
        "  find: first search %.1f ms; a keystroke %.2f ms (worst %.2f), for a text on no page "
        "%.2f ms (worst %.2f); goal 50 ms\n",
        findPrepareMs, findMean, findWorst, absentMean, absentWorst);
    std::printf("  display lists kept      %9.1f MB; peak RSS after layout %ld MB, at end %ld MB\n", keptMb,
                rssAfterLayout, peakRssMb());
    // CPU times are compared because they suffer less from other load. A last ratio of 1.00 means
    // exactly 1.2 ms a page, as with 120 ms for 100 pages; below 1 the target is met.
    std::printf("  ratios (cpu): PDF/floor %.2f, (layout+PDF)/floor %.2f, QPainter/PDF %.2f, "
                "PDF a page / 1.2 ms target %.2f\n",
                pdfCpu / floorCpu, (layoutCpu + pdfCpu) / floorCpu, qtCpu / pdfCpu, pdfCpu / pages / 1.2);
}

} // namespace

int main(int argc, char** argv)
{
    // Must precede QApplication, which picks its platform plugin when constructed. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Every size writes the same file names here, so run() reads the file sizes before the next
    // size overwrites them. The folder is removed when main() returns.
    QTemporaryDir dir;
    QList<int> sizes{10000, 100000};
    if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc; ++i)
            sizes << QString(argv[i]).toInt();
    }
    for (int rows : sizes)
        run(rows, dir.path());
    return 0;
}
