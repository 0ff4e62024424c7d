/*
 * Creates the library's windows and connects the report form to the shared lookup dialogs. The
 * dialogs bind to the session's main connection, so the session module must exist first.
 */
#include "host/window_factories.h"

#include "host/library.h"
#include "lookup/tf_pesquisaglobal7.h"
#include "lookup/tf_pesquisaglobal7report.h"
#include "reports/shipping_quarters/tf_rmapeamento_expedicao_quatos_v6.h"
#include "session/global_library.h"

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
    using r14::lookup::TF_PesquisaGlobal7;
    using r14::lookup::TF_PesquisaGlobal7Report;
    auto* form = new r14::shipping::TF_RMapeamentoExpedicaoQuatosV6(owner);
    // The form gets functions, not pointers: each call reads the global reference afresh, so once
    // LibExit has freed the dialogs it yields null instead of a dangling pointer.
    form->setLookupDialogs({
        [] { return qobject_cast<TF_PesquisaGlobal7*>(F_PesquisaGlobal7.data()); },
        [] { return qobject_cast<TF_PesquisaGlobal7Report*>(F_PesquisaGlobal7Report.data()); },
    });
    return form;
}

} // namespace r14::host
