#pragma once
// One run of the shipping-quarters report, without a window: a filter in; the report rows,
// the laid-out report (ppRelatorio, bound to the rows and to the run's filter) and the outcome
// out. The report window, the r14 program, the tests and the benchmarks all run the report
// through this class, then each sends ppRelatorio() to its own output (preview window,
// printer, PDF file) or reads the rows (data().cds_Relatorio()).
//
// Supported:
//   ShippingQuartersRun run(connection);
//   run.open();                                   // lookups and design texts, once
//   describeCodes(filter);                        // captions, unless a window filled them
//   if (run.execute(filter) == RunOutcome::Opened)
//       renderToPdf(run.ppRelatorio(), path);
// The same object runs again with other filters; the layout follows each run. The page
// header and the legend read the filter of the last run while the report prints.
//
// Not supported: two runs at once. Refused filter values raise ShippingQuartersError;
// database errors arrive as db::DbError. Nothing here shows a message: the outcome says why a
// run stopped and the caller tells the user.

#include "reports/shipping_quarters/shipping_quarters_filter.h"

#include <QString>

#include <memory>

namespace r14::db {
class Connection;
}

namespace r14::report {
class Report;
}

namespace r14::shipping {

class ShippingQuartersData;

enum class RunOutcome {
    Opened,                  // rows found; ppRelatorio() is ready to print
    NoData,                  // no row qualifies (ShippingQuartersData::noDataMessage())
    SlaughterDatesReversed,  // the final slaughter date lies before the initial one
};

// The message of a run that stopped, exactly as the user reads it.
QString stopMessage(RunOutcome outcome);

// The report's caption: the window's title, and the name of the printed document (the title of
// a PDF, the file name a print dialog proposes).
inline constexpr const char16_t* kReportTitle = u"R14 - Mapeamento Expedição Quartos";

class ShippingQuartersRun
{
public:
    explicit ShippingQuartersRun(r14::db::Connection& connection);
    ~ShippingQuartersRun();
    ShippingQuartersRun(const ShippingQuartersRun&) = delete;
    ShippingQuartersRun& operator=(const ShippingQuartersRun&) = delete;

    // Opens the production lines and families and keeps the design texts of the report
    // queries: what showing the window does once.
    void open();

    // The run: quarter group of the family, checks of the dates, the queries reset, bound and
    // filtered, the columns and legend arranged, the filter lines captioned, the rows opened
    // and the emission-date flag read.
    RunOutcome execute(const ShippingQuartersFilter& filter);

    ShippingQuartersData& data();
    r14::report::Report& ppRelatorio();
    // The filter of the last run.
    const ShippingQuartersFilter& filter() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace r14::shipping
