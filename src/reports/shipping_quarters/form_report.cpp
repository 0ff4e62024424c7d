#include "reports/shipping_quarters/form_report.h"

#include "platform/report/report.h"
#include "platform/report/report_output.h"
#include "reports/shipping_quarters/tf_rmapeamento_expedicao_quatos_v6.h"
#include "session/library_error.h"

namespace r14::reports {

struct FormReport::Private
{
    Private(TF_RMapeamentoExpedicaoQuatosV6& f, ShippingQuartersData& dt)
        : form(f)
        , data(dt)
    {
    }
    TF_RMapeamentoExpedicaoQuatosV6& form;
    ShippingQuartersData& data;
    r14::report::Report report{QStringLiteral("ppRelatorio")};
};

FormReport::FormReport(TF_RMapeamentoExpedicaoQuatosV6& form, ShippingQuartersData& data)
    : d(std::make_unique<Private>(form, data))
{
}

FormReport::~FormReport() = default;

r14::report::Report& FormReport::ppRelatorio()
{
    return d->report;
}

void FormReport::ConfigurarColunas()
{
}

void FormReport::ConfigurarLegenda()
{
}

void FormReport::setCaption(const QString& label, const QString& caption)
{
    if (auto* element = dynamic_cast<r14::report::Label*>(d->report.findElement(label)))
        element->setCaption(caption);
}

void FormReport::setVisible(const QString& name, bool visible)
{
    if (auto* element = d->report.findElement(name))
        element->setVisible(visible);
}

void previewReport(QWidget*, r14::report::Report&)
{
    throw r14::session::LibraryError(QStringLiteral("preview not available"));
}

void printReport(QWidget* owner, r14::report::Report& report)
{
    r14::report::ReportDocument document(report);
    document.start();
    r14::report::printWithDialog(document, owner);
}

int writeReportPdf(r14::report::Report& report, const QString& path,
                   const std::function<void(int page)>& progress)
{
    r14::report::ReportDocument document(report);
    int reported = 0;
    const r14::report::ProgressCallback onPage = [&](int pagesDone, int) {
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
