#pragma once
// The print handlers of ppRelatorio: the logo at the start of a production, the filter lines
// and the emission date before every page header, and the legend before the summary. They read
// the report window's state at the moment the band prints through ShippingQuartersReportState,
// which the window implements (and a test implements with plain values).

#include <QImage>
#include <QString>

namespace r14::report {
class Report;
}

namespace r14::shipping {

// What the handlers read from the report window.
class ShippingQuartersReportState
{
public:
    virtual ~ShippingQuartersReportState() = default;

    virtual bool ImprimiDataEmissao() const = 0;
    // A numeric edit's value and its text as displayed ("0" format).
    virtual double edtFamiliaValue() const = 0;
    virtual QString edtFamiliaText() const = 0;
    virtual double edRomaneioValue() const = 0;
    virtual QString edRomaneioText() const = 0;
    virtual double edtPedidoValue() const = 0;
    virtual QString edtPedidoText() const = 0;
    // Label captions written by the edits' exit handling.
    virtual QString lblFamilia() const = 0;
    virtual QString lblHabilitacao() const = 0;
    virtual QString lblRomaneio_ini() const = 0;
    virtual QString lblDescricaoPedido() const = 0;
    virtual bool CkB_ExibirLegenda() const = 0;

    // The company logo; a null image when there is none. May throw.
    virtual QImage CarregarLogotipo() = 0;
    // Closes cdsLegenda, sets Q_Legenda's production line from the line chosen in the window and
    // opens it again; returns whether it holds a row. Errors propagate and end the production.
    virtual bool openLegend() = 0;
};

// Installs the three handlers on the report (ppRelatorio and its bands ppHeaderBand1 and
// ppSummaryBand1). `state` must outlive every production of the report.
void installBandHandlers(r14::report::Report& report, ShippingQuartersReportState& state);

// The handlers themselves, for callers that drive them directly.
void ppRelatorioBeforePrint(r14::report::Report& report, ShippingQuartersReportState& state);
void ppHeaderBand1BeforePrint(r14::report::Report& report, const ShippingQuartersReportState& state);
void ppSummaryBand1BeforePrint(r14::report::Report& report, ShippingQuartersReportState& state);

} // namespace r14::shipping
