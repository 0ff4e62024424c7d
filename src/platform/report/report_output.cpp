/*
 * Sends a document's pages to a PDF file or a printer, laying out each page just before it is
 * written. renderToPdf() goes through writePdf(), which picks the display-list writer or a
 * QPainter; the painter route and the printer share paintPages(). Only the renderToPdf() that owns
 * its document drops pages behind it, since nobody else can ask for them again.
 */
#include "platform/report/report_output.h"

#include "platform/report/page_painter.h"
#include "platform/report/pdf_writer.h"

#include "platform/files/replacing_file.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <stdexcept>

namespace r14::report {

namespace {

// Zero margins put the painter's origin at the corner of the paper; the report's own margins are
// not passed to the device.
QPageLayout layoutOf(const Report& report)
{
    return QPageLayout(report.pageSize(), report.orientation(), QMarginsF(0, 0, 0, 0));
}

// Paints pages [first, last] on an open painter, laying out as it goes; pages that were not
// kept before are dropped once painted.
void paintPages(ReportDocument& doc, QPainter& painter, int first, int last,
                const std::function<bool()>& newPage, const ProgressCallback& progress)
{
    // A negative `last` runs until ensurePage() finds no more pages. A begun painter already
    // stands on its first page, so newPage() is called only between pages: three pages need two
    // calls.
    for (int i = first; (last < 0 || i <= last) && doc.ensurePage(i); ++i) {
        if (i > first && !newPage())
            throw std::runtime_error("cannot start a new page on the output device");
        PagePainter::paint(painter, doc.page(i), doc.fonts(), doc.pageCount());
        if (progress)
            progress(i + 1, doc.pageCountKnown() ? doc.pageCount() : 0);
    }
}

void writePdf(ReportDocument& doc, const QString& path, const ProgressCallback& progress, PdfEngine engine,
              bool dropPages)
{
    // Counts the pages already released: with written at 2, done(3) releases index 2 only. It must
    // be called after the page is written, as a released page cannot be read again.
    int written = 0;
    auto done = [&](int pages) {
        // A production that is not viewed keeps nothing it has written.
        for (; dropPages && written < pages; ++written)
            doc.releasePage(written);
        if (progress)
            progress(pages, doc.pageCountKnown() ? doc.pageCount() : 0);
    };
    if (engine == PdfEngine::DisplayList) {
        PdfWriter writer(path, doc.fonts());
        writer.open(doc.report().documentName());
        for (int i = 0; doc.ensurePage(i); ++i) {
            writer.addPage(doc.page(i), doc.pageCount());
            done(i + 1);
        }
        writer.close();
        return;
    }
    r14::files::ReplacingFile file(path);
    {
        // The inner scope destroys the painter and then the writer before the commit, so neither
        // can still write to the device afterwards.
        QPdfWriter writer(&file.device());
        writer.setResolution(72);
        writer.setPageLayout(layoutOf(doc.report()));
        writer.setTitle(doc.report().documentName());
        writer.setCreator(QStringLiteral("r14 report engine"));
        QPainter painter;
        if (!painter.begin(&writer))
            throw std::runtime_error("cannot write the PDF file " + path.toStdString());
        paintPages(doc, painter, 0, -1, [&] { return writer.newPage(); }, [&](int pages, int) { done(pages); });
        if (!painter.end())
            throw std::runtime_error("cannot finish the PDF file " + path.toStdString());
    }
    // Reached only when painting has ended without an error; an exception above leaves the file
    // uncommitted.
    file.commit();
}

} // namespace

int renderToPdf(Report& report, const QString& path, const ProgressCallback& progress, PdfEngine engine)
{
    ReportDocument doc(report);
    doc.start(progress);
    writePdf(doc, path, progress, engine, true);
    return doc.pageCount();
}

void renderToPdf(ReportDocument& doc, const QString& path, const ProgressCallback& progress, PdfEngine engine)
{
    if (!doc.isStarted())
        doc.start(progress);
    writePdf(doc, path, progress, engine, false);
}

void printDocument(ReportDocument& doc, QPrinter& printer, const ProgressCallback& progress)
{
    if (!doc.isStarted())
        doc.start(progress);
    printer.setDocName(doc.report().documentName());
    // With the full page in use, coordinates start at the paper's corner. These settings come
    // before begin() because the resolution cannot change while painting.
    printer.setFullPage(true);
    printer.setResolution(72);
    printer.setPageLayout(layoutOf(doc.report()));
    // The printer counts pages from 1 and uses 0 for no range: 2 to 5 becomes first 1 and last 4,
    // and no range becomes 0 and -1.
    const int first = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int last = printer.toPage() > 0 ? printer.toPage() - 1 : -1;
    // Printers that cannot make copies themselves get them page by page.
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("cannot open the printer");
    for (int c = 0; c < copies; ++c) {
        // paintPages() makes no new page before its first one, so each further copy needs one
        // here. Copies come out collated: 1, 2, 3, then 1, 2, 3.
        if (c > 0 && !printer.newPage())
            throw std::runtime_error("cannot start a new page on the printer");
        paintPages(doc, painter, first, last, [&] { return printer.newPage(); }, progress);
    }
    painter.end();
}

bool printWithDialog(ReportDocument& doc, QWidget* parent)
{
    if (!doc.isStarted())
        doc.start();
    doc.layoutAll(); // the dialog offers the page range, so the count must be final
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(doc.report().documentName());
    printer.setPageLayout(layoutOf(doc.report()));
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile
                      | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    // A report without pages still gives the dialog a valid range, 1 to 1.
    dialog.setMinMax(1, qMax(1, doc.pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    printDocument(doc, printer);
    return true;
}

} // namespace r14::report
