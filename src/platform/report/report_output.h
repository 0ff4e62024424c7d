#pragma once
// Output devices of a report besides the screen: a PDF file (fonts embedded, text
// extractable) and the printer through the platform print dialog (printer, copies, page
// range, print to a PDF file). Every device works at 72 dpi so text measures as laid out.

#include "platform/report/report_document.h"

#include <memory>

class QPrinter;
class QWidget;

namespace r14::report {

// How PDF files are written: our display-list writer (the default, several times faster), or
// QPainter on QPdfWriter, kept to compare against and as a fallback.
enum class PdfEngine { DisplayList, QtPainter };

// Writes the whole report to a PDF file; throws std::runtime_error (r14::files::FileError with
// the system's reason for a failed write) when the file cannot be written, and then leaves an
// earlier file at `path` as it was. Pages are written as they are laid out and then dropped,
// so memory stays flat whatever the report's length. Returns the page count.
int renderToPdf(Report& report, const QString& path, const ProgressCallback& progress = {},
                PdfEngine engine = PdfEngine::DisplayList);
// Writes an already started production (pages laid out as needed, kept ones reused, and all
// kept afterwards: for a production that is also on screen).
void renderToPdf(ReportDocument& document, const QString& path, const ProgressCallback& progress = {},
                 PdfEngine engine = PdfEngine::DisplayList);

// Prints on a configured printer: the pages its range or page list holds (all when none) and
// its copies. Throws std::runtime_error when the printer cannot be opened; a job that stops
// on an error (a throwing progress callback too) is aborted, not printed in part.
void printDocument(ReportDocument& document, QPrinter& printer, const ProgressCallback& progress = {});
// Shows the print dialog (printer, copies, a page range or a page list, print to a PDF file
// and, when `currentPage` is given, 1-based, that page alone) and returns the chosen printer, or
// null when the user cancels. Starts the production first if it is not, with `progress`. The
// dialog offers the set-up last chosen for the document (print_setup_memory.h).
std::unique_ptr<QPrinter> choosePrinter(ReportDocument& document, QWidget* parent = nullptr,
                                        int currentPage = 0, const ProgressCallback& progress = {});
// choosePrinter, then printDocument; false when the user cancels. The job's name is the
// report's document name.
bool printWithDialog(ReportDocument& document, QWidget* parent = nullptr);

} // namespace r14::report
