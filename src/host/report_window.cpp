#include "host/report_window.h"

#include "reports/shipping_quarters/tf_rmapeamento_expedicao_quatos_v6.h"
#include "session/library_error.h"

namespace r14::host {

QWidget* createPesquisaGlobal7(QWidget* /*owner*/)
{
    return nullptr;
}

QWidget* createPesquisaGlobal7Report(QWidget* /*owner*/)
{
    return nullptr;
}

QWidget* createReportForm(QWidget* owner)
{
    return new r14::reports::TF_RMapeamentoExpedicaoQuatosV6(owner);
}

} // namespace r14::host
