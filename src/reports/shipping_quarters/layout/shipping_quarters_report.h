#pragma once
// Builds ppRelatorio from its template and binds it to the report data: the detail pipeline
// over cds_Relatorio and the legend sub-report's pipeline over cdsLegenda. The datasets are not
// owned; the pipelines read them live, so the report follows every reopen of the data.

#include "platform/report/report.h"

#include <memory>

namespace r14::db {
class MemDataset;
}

namespace r14::shipping {

inline const QString kShippingQuartersTemplate
    = QStringLiteral(":/reports/shipping_quarters/shipping_quarters_report.json");

// The template alone (throws std::runtime_error when it cannot be read).
std::unique_ptr<r14::report::Report> loadShippingQuartersTemplate();

class ShippingQuartersReport
{
public:
    ShippingQuartersReport(const r14::db::MemDataset& cdsRelatorio,
                           const r14::db::MemDataset& cdsLegenda);
    ~ShippingQuartersReport();
    ShippingQuartersReport(const ShippingQuartersReport&) = delete;
    ShippingQuartersReport& operator=(const ShippingQuartersReport&) = delete;

    r14::report::Report& ppRelatorio() { return *m_report; }
    // The legend's child report (ppChildReport1).
    r14::report::Report& ppChildReport1();

private:
    std::unique_ptr<r14::report::Report> m_report;
    std::unique_ptr<r14::report::DataPipeline> m_ppBDEPipeline1;
    std::unique_ptr<r14::report::DataPipeline> m_ppBDEPipeline2;
};

} // namespace r14::shipping
