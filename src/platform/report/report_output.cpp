/*
 * Sends a report's pages to a PDF file or a printer, pulling them from the document one at a time
 * so that layout and output advance together. The QPainter route of the PDF output and the printer
 * share one page loop, while the display-list writer has a loop of its own. Printing is split in
 * two: the dialog step returns a configured printer, and the print step reads the page ranges and
 * copies back from it. A document that is not started yet is started on the way, and failures
 * leave as exceptions.
 */
#include "platform/report/report_output.h"

#include "platform/report/page_painter.h"
#include "platform/report/pdf_writer.h"
#include "platform/report/print_setup_memory.h"

#include "platform/files/replacing_file.h"

#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <stdexcept>

namespace r14::report {

namespace {

QPageLayout layoutOf(const Report& report)
{
    return QPageLayout(report.pageSize(), report.orientation(), QMarginsF(0, 0, 0, 0));
}

// Paints the pages `wanted` takes (1-based; every page when it takes none) on an open
// painter, laying out as it goes; pages that were not kept before are dropped once painted.
void paintPages(ReportDocument& doc, QPainter& painter, const QPageRanges& wanted,
                const std::function<bool()>& newPage, const ProgressCallback& progress)
{
    // Ranges are 1-based and the loop is 0-based: "1-3, 7" runs i from 0 to 6. The pages between,
    // 4 to 6, are laid out but not painted, since the paginator reaches page 7 only through them.
    // A last of -1 means no limit, and the loop then stops when ensurePage finds the report ended.
    const int last = wanted.isEmpty() ? -1 : wanted.lastPage() - 1;
    bool first = true;
    for (int i = wanted.isEmpty() ? 0 : wanted.firstPage() - 1;
         (last < 0 || i <= last) && doc.ensurePage(i); ++i) {
        if (!wanted.isEmpty() && !wanted.contains(i + 1))
            continue;
        // The painter starts on an open page, so a new one is asked for only from the second
        // painted page on; asking earlier would put a blank sheet in front.
        if (!first && !newPage())
            throw std::runtime_error("cannot start a new page on the output device");
        first = false;
        PagePainter::paint(painter, doc.page(i), doc.fonts(), doc.pageCount());
        if (progress)
            progress(i + 1, doc.pageCountKnown() ? doc.pageCount() : 0);
    }
}

void writePdf(ReportDocument& doc, const QString& path, const ProgressCallback& progress, PdfEngine engine,
              bool dropPages)
{
    // Pages below this index are already released. With written at 2, done(3) releases index 2
    // alone, and it runs only after that page has been written.
    int written = 0;
    auto done = [&](int pages) {
        // A production that is not viewed keeps nothing it has written.
        for (; dropPages && written < pages; ++written)
            doc.releasePage(written);
        if (progress)
            progress(pages, doc.pageCountKnown() ? doc.pageCount() : 0);
    };
    DocumentInfo info = doc.report().documentInfo();
    if (info.title.isEmpty())
        info.title = doc.report().documentName();
    if (engine == PdfEngine::DisplayList) {
        PdfWriter writer(path, doc.fonts());
        writer.open(info);
        for (int i = 0; doc.ensurePage(i); ++i) {
            writer.addPage(doc.page(i), doc.pageCount());
            done(i + 1);
        }
        // The outline fills while pages are laid out, so it is handed over only after the loop has
        // reached the end of the report.
        writer.setOutline(doc.outline());
        writer.close();
        return;
    }
    // The painter and the PDF writer live in the inner block, so both are gone before the commit.
    // An exception on the way skips the commit.
    r14::files::ReplacingFile file(path);
    {
        QPdfWriter writer(&file.device());
        writer.setResolution(72);
        writer.setPageLayout(layoutOf(doc.report()));
        writer.setTitle(info.title);
        writer.setCreator(info.creator.isEmpty() ? QStringLiteral("r14 report engine") : info.creator);
        QPainter painter;
        if (!painter.begin(&writer))
            throw std::runtime_error("cannot write the PDF file " + path.toStdString());
        paintPages(
            doc, painter, {}, [&] { return writer.newPage(); },
            [&](int pages, int) { done(pages); });
        if (!painter.end())
            throw std::runtime_error("cannot finish the PDF file " + path.toStdString());
    }
    file.commit();
}

} // namespace

int renderToPdf(Report& report, const QString& path, const ProgressCallback& progress, PdfEngine engine)
{
    // The document is local and nobody views it, hence the true that lets its pages be dropped.
    ReportDocument doc(report);
    doc.start(progress);
    writePdf(doc, path, progress, engine, true);
    return doc.pageCount();
}

void renderToPdf(ReportDocument& doc, const QString& path, const ProgressCallback& progress, PdfEngine engine)
{
    if (!doc.isStarted())
        doc.start(progress);
    // Pages are kept here because the caller's document may still be asked for them.
    writePdf(doc, path, progress, engine, false);
}

void printDocument(ReportDocument& doc, QPrinter& printer, const ProgressCallback& progress)
{
    if (!doc.isStarted())
        doc.start(progress);
    printer.setDocName(doc.report().documentName());
    printer.setFullPage(true);
    printer.setResolution(72);
    // Sets the report's own paper and orientation, whatever layout the printer arrived with.
    printer.setPageLayout(layoutOf(doc.report()));
    // A page list ("1-3, 7") prints those pages only; "all" holds none.
    const QPageRanges wanted = printer.pageRanges();
    // Printers that cannot make copies themselves get them page by page.
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("Não foi possível abrir a impressora");
    try {
        // Each turn prints the whole selection: 2 copies of pages 1 to 3 come out as 1 2 3 1 2 3.
        // Progress starts over with each copy.
        for (int c = 0; c < copies; ++c) {
            // paintPages opens no page for its first one, so the break between copies is made
            // here; without it a copy would begin on top of the last page of the one before.
            if (c > 0 && !printer.newPage())
                throw std::runtime_error("Não foi possível começar uma nova página na impressora");
            paintPages(
                doc, painter, wanted, [&] { return printer.newPage(); }, progress);
        }
    } catch (...) {
        // A job stopped half-way (cancelled, failed) is withdrawn, not sent half-printed.
        printer.abort();
        throw;
    }
    painter.end();
}

std::unique_ptr<QPrinter> choosePrinter(ReportDocument& doc, QWidget* parent, int currentPage,
                                        const ProgressCallback& progress)
{
    if (!doc.isStarted())
        doc.start(progress);
    // The dialog offers the page range, so the count must be final; the first pass has it
    // whenever the report prints it, and then nothing is laid out ahead of the dialog.
    if (!doc.pageCountKnown())
        doc.layoutAll(progress);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(doc.report().documentName());
    printer->setPageLayout(layoutOf(doc.report()));
    restorePrintSetup(*printer, doc.report().documentName());
    QPrintDialog dialog(printer.get(), parent);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintPageRange
        | QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies
        | QAbstractPrintDialog::PrintShowPageSize;
    if (currentPage > 0)
        options |= QAbstractPrintDialog::PrintCurrentPage;
    dialog.setOptions(options);
    // A report without pages would give 0, so the upper limit is held at 1 or more.
    dialog.setMinMax(1, qMax(1, doc.pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    // Saved only once the dialog is accepted, and before the current page is written into the
    // ranges below.
    savePrintSetup(*printer, doc.report().documentName());
    // printDocument looks at the page ranges and not at this mode, so the choice is turned into a
    // range: a currentPage of 5 becomes the list "5".
    if (printer->printRange() == QPrinter::CurrentPage) {
        QPageRanges current;
        current.addPage(currentPage);
        printer->setPageRanges(current);
    }
    return printer;
}

bool printWithDialog(ReportDocument& doc, QWidget* parent)
{
    // No current page is passed, so the dialog does not offer that option.
    const std::unique_ptr<QPrinter> printer = choosePrinter(doc, parent);
    if (!printer)
        return false;
    printDocument(doc, *printer);
    return true;
}

} // namespace r14::report
