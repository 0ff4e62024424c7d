/*
 * Renders a report to PDF and passes its page progress on to an optional callback.
 */
#include "report_pdf.h"

#include "platform/report/report_output.h"

namespace r14::tool {

int writeReportPdf(r14::report::Report& report, const QString& path,
                   const std::function<void(int page)>& progress)
{
    // Highest page count passed on so far: counts of 1, 1, 2 give two calls.
    int reported = 0;
    const r14::report::ProgressCallback onPage = [&](int pagesDone, int) {
        if (progress && pagesDone > reported) {
            reported = pagesDone;
            progress(pagesDone);
        }
    };
    return r14::report::renderToPdf(report, path, onPage);
}

} // namespace r14::tool
