/*
 * Loads the report layout from its built-in template, puts one in-memory pipeline over each of the
 * two datasets, and connects the rows to the main report and the legend to the report nested
 * inside it.
 */
#include "reports/shipping_quarters/layout/shipping_quarters_report.h"

#include "platform/report/mem_dataset_pipeline.h"
#include "platform/report/template_loader.h"

// The resource lives in a static library: register it explicitly.
static void initLayoutResources()
{
    // The macro declares an external function, so it must be expanded outside any namespace; hence
    // this helper at global scope.
    Q_INIT_RESOURCE(shipping_quarters_layout);
}

namespace r14::shipping {

std::unique_ptr<r14::report::Report> loadShippingQuartersTemplate()
{
    // Must come before the load: the template's ":/" path resolves only once the resource is
    // registered.
    initLayoutResources();
    return r14::report::TemplateLoader::loadFile(kShippingQuartersTemplate);
}

ShippingQuartersReport::ShippingQuartersReport(const r14::db::MemDataset& cdsRelatorio,
                                               const r14::db::MemDataset& cdsLegenda)
    : m_report(loadShippingQuartersTemplate())
    , m_ppBDEPipeline1(std::make_unique<r14::report::MemDatasetPipeline>(cdsRelatorio))
    , m_ppBDEPipeline2(std::make_unique<r14::report::MemDatasetPipeline>(cdsLegenda))
{
    // Only a plain pointer is handed over; this object keeps ownership, so it must outlive any use
    // of the report.
    m_report->setPipeline(m_ppBDEPipeline1.get());
    ppChildReport1().setPipeline(m_ppBDEPipeline2.get());
    // The PDF's bookmarks: family, shipping date, order, as the pages group them.
    m_report->setOutline({{QStringLiteral("ppGroup5"), QStringLiteral("GRUPO")},
                          {QStringLiteral("ppGroup2"), QStringLiteral("DATA_SAIDA")},
                          {QStringLiteral("ppGroup1"), QStringLiteral("NUMERO_PEDIDO")}});
}

ShippingQuartersReport::~ShippingQuartersReport() = default;

r14::report::Report& ShippingQuartersReport::ppChildReport1()
{
    // Found by name on each call, so renaming the element in the template breaks this lookup.
    return m_report->element<r14::report::SubReport>(QStringLiteral("ppSubReportLegenda"))->report();
}

} // namespace r14::shipping
