/*
 * Creates the library's windows behind plain QWidget pointers. The lookup dialogs take the
 * session's main connection, so the session module must exist before they are built; the report
 * form needs only its owner.
 */
#include "host/report_window.h"

#include "reports/shipping_quarters/tf_rmapeamento_expedicao_quatos_v6.h"
#include "lookup/tf_pesquisaglobal7.h"
#include "lookup/tf_pesquisaglobal7report.h"
#include "session/global_library.h"
#include "session/library_error.h"

namespace r14::host {

QWidget* createPesquisaGlobal7(QWidget* owner)
{
    return new r14::lookup::TF_PesquisaGlobal7(r14::session::globalLibrary().DBXConnection(), owner);
}

QWidget* createPesquisaGlobal7Report(QWidget* owner)
{
    return new r14::lookup::TF_PesquisaGlobal7Report(
        r14::session::globalLibrary().DBXConnection(), owner);
}

QWidget* createReportForm(QWidget* owner)
{
    return new r14::reports::TF_RMapeamentoExpedicaoQuatosV6(owner);
}

} // namespace r14::host
