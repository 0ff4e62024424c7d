#include "host/report_window.h"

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

QWidget* createReportForm(QWidget* /*owner*/)
{
    throw r14::session::LibraryError(
        QStringLiteral("the shipping-quarters report window is not part of this build"));
}

} // namespace r14::host
