#pragma once
// A produced report written to a PDF file without a dialog, for batch use: `r14 pdf`, the
// tests that read the printed page back and the benchmarks.

#include <QString>

#include <functional>

namespace r14::report {
class Report;
}

namespace r14::tool {

// `progress` hears of every page produced, once each. Returns the number of pages. A file
// that cannot be written raises std::runtime_error with the system's reason.
int writeReportPdf(r14::report::Report& report, const QString& path,
                   const std::function<void(int page)>& progress = {});

} // namespace r14::tool
