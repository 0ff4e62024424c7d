#pragma once
// A produced report written to a PDF file without a dialog, for batch use: `r14 pdf`, the
// tests that read the printed page back and the benchmarks.

#include <QString>

#include <functional>

namespace r14::report {
class Report;
}

namespace r14::tool {

// `progress` hears of the pages of each pass once each: while the pages are counted
// (`pageCount` 0, every so often) and then of every page written (`pageCount` the total).
// Returns the number of pages. A file that cannot be written raises std::runtime_error with
// the system's reason.
int writeReportPdf(r14::report::Report& report, const QString& path,
                   const std::function<void(int page, int pageCount)>& progress = {});

} // namespace r14::tool
