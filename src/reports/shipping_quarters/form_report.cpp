/*
 * Ties the report layout to a live window and sends the finished report to the preview, the
 * printer or a PDF file. FormState answers the print handlers from the window's widgets and data,
 * and FormReport keeps it together with the layout. Column and legend choices are applied when
 * their methods are called, so that has to happen before pages are produced, whereas the handlers
 * read the window while bands print. The free functions at the end work on any report and keep
 * nothing between calls.
 */
#include "reports/shipping_quarters/form_report.h"

#include "forms/preview7.h"
#include "platform/report/report.h"
#include "platform/report/report_output.h"
#include "reports/shipping_quarters/currency_edit.h"
#include "reports/shipping_quarters/layout/band_handlers.h"
#include "reports/shipping_quarters/layout/column_arrangement.h"
#include "reports/shipping_quarters/layout/report_builder.h"
#include "reports/shipping_quarters/shipping_quarters_data.h"
#include "reports/shipping_quarters/tf_rmapeamento_expedicao_quatos_v6.h"
#include "session/shared_routines.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>

namespace r14::reports {

namespace {

// What the print handlers read from the window, at the moment a band prints.
class FormState final : public ShippingQuartersReportState
{
public:
    // Both references are kept and not owned, so the window and its data must outlive this object.
    FormState(TF_RMapeamentoExpedicaoQuatosV6& form, ShippingQuartersData& data)
        : m_form(form)
        , m_data(data)
    {
    }

    bool ImprimiDataEmissao() const override { return m_data.ImprimiDataEmissao; }
    double edtFamiliaValue() const override { return m_form.edtFamilia()->Value(); }
    QString edtFamiliaText() const override { return m_form.edtFamilia()->text(); }
    double edRomaneioValue() const override { return m_form.edRomaneio()->Value(); }
    QString edRomaneioText() const override { return m_form.edRomaneio()->text(); }
    double edtPedidoValue() const override { return m_form.edtPedido()->Value(); }
    QString edtPedidoText() const override { return m_form.edtPedido()->text(); }
    QString lblFamilia() const override { return m_form.lblFamilia()->text(); }
    QString lblHabilitacao() const override { return m_form.lblHabilitacao()->text(); }
    QString lblRomaneio_ini() const override { return m_form.lblRomaneio_ini()->text(); }
    QString lblDescricaoPedido() const override { return m_form.lblDescricaoPedido()->text(); }
    bool CkB_ExibirLegenda() const override { return m_form.CkB_ExibirLegenda()->isChecked(); }
    QImage CarregarLogotipo() override { return r14::session::CarregarLogotipo(); }
    // Takes the filter from the window at each call, so the legend follows what is chosen when the
    // summary prints, not when the report was built.
    bool openLegend() override { return m_data.openLegend(m_form.filter()); }

private:
    TF_RMapeamentoExpedicaoQuatosV6& m_form;
    ShippingQuartersData& m_data;
};

} // namespace

// Member order matters: layout is declared after state and is therefore destroyed first, so the
// handlers installed in the report never hold a pointer to a destroyed state.
struct FormReport::Private
{
    Private(TF_RMapeamentoExpedicaoQuatosV6& f, ShippingQuartersData& d)
        : form(f)
        , state(f, d)
        , layout(d.cds_Relatorio(), d.cdsLegenda())
    {
        // The handlers keep the address of state. It stays valid because Private lives on the heap
        // and FormReport cannot be copied.
        installBandHandlers(layout.ppRelatorio(), state);
    }
    TF_RMapeamentoExpedicaoQuatosV6& form;
    FormState state;
    ShippingQuartersReport layout;
};

FormReport::FormReport(TF_RMapeamentoExpedicaoQuatosV6& form, ShippingQuartersData& data)
    : d(std::make_unique<Private>(form, data))
{
}

// Defined here because unique_ptr needs the complete Private type to delete it, and the header
// just declares it.
FormReport::~FormReport() = default;

r14::report::Report& FormReport::ppRelatorio()
{
    return d->layout.ppRelatorio();
}

void FormReport::ConfigurarColunas()
{
    ColumnChoices choices;
    choices.ckbExibirCamara = d->form.ckbExibirCamara()->isChecked();
    choices.ckbComformePara = d->form.ckbComformePara()->isChecked();
    choices.ckbHorarioExpedicao = d->form.ckbHorarioExpedicao()->isChecked();
    choices.ckbPesoExpedicao = d->form.ckbPesoExpedicao()->isChecked();
    // The qualified name is needed: inside this method the plain name would find the method
    // itself, which takes no arguments.
    r14::reports::ConfigurarColunas(ppRelatorio(), choices);
}

void FormReport::ConfigurarLegenda()
{
    r14::reports::ConfigurarLegenda(ppRelatorio(), d->form.ckbPesoExpedicao()->isChecked());
}

void FormReport::setCaption(const QString& label, const QString& caption)
{
    // The element must be a Label. A caption set here on a label that ppHeaderBand1BeforePrint
    // also fills is replaced when the page header prints.
    ppRelatorio().element<r14::report::Label>(label)->setCaption(caption);
}

void FormReport::setVisible(const QString& name, bool visible)
{
    ppRelatorio().element<r14::report::Element>(name)->setVisible(visible);
}

void previewReport(QWidget* owner, r14::report::Report& report)
{
    // Released when it closes, and also when showing it fails.
    const std::unique_ptr<r14::forms::TCF_Preview7> preview
        = std::make_unique<r14::forms::TCF_Preview7>(owner);
    // The preview lives just as long as this call, and the report has to stay alive until it
    // returns.
    preview->Execute(&report);
}

void printReport(QWidget* owner, r14::report::Report& report)
{
    r14::report::ReportDocument document(report);
    // The document is started before the dialog is opened, so an exception raised here leaves
    // without showing a dialog.
    document.start();
    r14::report::printWithDialog(document, owner);
}

int writeReportPdf(r14::report::Report& report, const QString& path,
                   const std::function<void(int page)>& progress)
{
    r14::report::ReportDocument document(report);
    int reported = 0;
    const r14::report::ProgressCallback onPage = [&](int pagesDone, int) {
        // Both start and renderToPdf report through this callback, so reported holds the highest
        // count passed on and filters out repeats. If the first reports 1, 2, 3 and the second 1
        // to 5, progress hears 1, 2, 3, 4, 5. An empty progress is skipped.
        if (progress && pagesDone > reported) {
            reported = pagesDone;
            progress(pagesDone);
        }
    };
    document.start(onPage);
    r14::report::renderToPdf(document, path, onPage);
    return document.pageCount();
}

} // namespace r14::reports
