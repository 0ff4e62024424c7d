#include "host/report_window.h"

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

QWidget* createReportForm(QWidget* /*owner*/)
{
    throw r14::session::LibraryError(
        QStringLiteral("the shipping-quarters report window is not part of this build"));
}

} // namespace r14::host
