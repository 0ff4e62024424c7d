#pragma once
// The factories of the library's global windows, one place for each so that the load sequence
// and the report export do not need to know the window classes.

#include <QWidget>

namespace r14::host {

// The single- and multi-selection lookup dialogs, created at load with `owner` as parent.
// Null while this build carries no lookup dialog.
QWidget* createPesquisaGlobal7(QWidget* owner);
QWidget* createPesquisaGlobal7Report(QWidget* owner);

// A new shipping-quarters report window owned by `owner`. Throws LibraryError when this build
// carries no report window.
QWidget* createReportForm(QWidget* owner);

} // namespace r14::host
