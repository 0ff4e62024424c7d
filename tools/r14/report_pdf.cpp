#include "report_pdf.h"

#include "platform/report/report_output.h"

namespace r14::tool {

int writeReportPdf(r14::report::Report& report, const QString& path,
                   const std::function<void(int page, int pageCount)>& progress)
{
    // Each pass counts from its own start: the writing pass goes over the pages the counting
    // pass has already been past.
    int reported = 0;
    int reportedCount = 0;
    const r14::report::ProgressCallback onPage = [&](int pagesDone, int pageCount) {
        if (pageCount != reportedCount) {
            reportedCount = pageCount;
            reported = 0;
        }
        if (progress && pagesDone > reported) {
            reported = pagesDone;
            progress(pagesDone, pageCount);
        }
    };
    return r14::report::renderToPdf(report, path, onPage);
}

} // namespace r14::tool
