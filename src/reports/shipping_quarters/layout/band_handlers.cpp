/*
 * Fills in the parts of the report that depend on the window: logo, filter lines, emission date
 * and legend. installBandHandlers hooks one function to the report and one to each of two bands,
 * and each finds its elements by name and asks the state for current values. The logo function
 * remembers its one attempt in the image's tag, while the other two work everything out again each
 * time their band prints.
 */
#include "reports/shipping_quarters/layout/band_handlers.h"

#include "platform/report/report.h"

namespace r14::shipping {

using namespace r14::report;

void ppRelatorioBeforePrint(Report& report, ShippingQuartersReportState& state)
{
    // The logo is asked for once per report window; a failed first attempt is not repeated.
    auto* image = report.element<Image>(QStringLiteral("ppImage1"));
    // A hidden image returns before its tag is set, so the logo is still fetched if the image is
    // visible in a later production.
    if (!image->isVisible() || image->tag() == 1)
        return;
    image->setTag(1);
    try {
        image->setPicture(state.CarregarLogotipo());
    } catch (...) {
        // Without a logo the header prints an empty logo area; the report goes on.
        image->setPicture(QImage());
    }
}

void ppHeaderBand1BeforePrint(Report& report, const ShippingQuartersReportState& state)
{
    const bool emission = state.ImprimiDataEmissao();
    report.element<Element>(QStringLiteral("ppSystemVariable1"))->setVisible(emission);
    report.element<Element>(QStringLiteral("ppLabel3"))->setVisible(emission);

    auto caption = [&](const char* name, const QString& text) {
        report.element<Label>(QString::fromLatin1(name))->setCaption(text);
    };
    caption("ppLbProcedencia", state.lblHabilitacao());
    // A non-zero packing list prints its number, not the date held in its label; 0 prints the
    // label, "<Nenhum>". The order line below chooses in the same way.
    caption("ppLbRomaneio",
            state.edRomaneioValue() != 0 ? state.edRomaneioText() : state.lblRomaneio_ini());
    caption("ppLbPedidoRel",
            state.edtPedidoValue() != 0 ? state.edtPedidoText() : state.lblDescricaoPedido());
    // Family 12 with the caption "Corte" prints "12 - Corte", while 0 prints the caption alone.
    caption("ppLbFamilia", state.edtFamiliaValue() != 0
                               ? state.edtFamiliaText() + QStringLiteral(" - ") + state.lblFamilia()
                               : state.lblFamilia());
}

void ppSummaryBand1BeforePrint(Report& report, ShippingQuartersReportState& state)
{
    auto* legend = report.element<SubReport>(QStringLiteral("ppSubReportLegenda"));
    // Returning here also skips openLegend, so the legend data is not reopened when the legend is
    // switched off.
    if (!state.CkB_ExibirLegenda()) {
        legend->setVisible(false);
        return;
    }
    // An empty legend is simply left out.
    legend->setVisible(state.openLegend());
}

void installBandHandlers(Report& report, ShippingQuartersReportState& state)
{
    Band* header = report.findBand(QStringLiteral("ppHeaderBand1"));
    Band* summary = report.findBand(QStringLiteral("ppSummaryBand1"));
    // The template (shipping_quarters_report.json) has both bands.
    Q_ASSERT_X(header && summary, "installBandHandlers", "report without ppHeaderBand1 or ppSummaryBand1");
    // In builds where the assertion is compiled out, a missing band means that none of the three
    // handlers is installed, not even the one for the logo.
    if (!header || !summary)
        return;
    Report* r = &report;
    ShippingQuartersReportState* s = &state;
    report.setBeforePrint([r, s] { ppRelatorioBeforePrint(*r, *s); });
    header->setBeforePrint([r, s] { ppHeaderBand1BeforePrint(*r, *s); });
    summary->setBeforePrint([r, s] { ppSummaryBand1BeforePrint(*r, *s); });
}

} // namespace r14::shipping
