#pragma once
// The factories of the library's three global windows (the two lookup dialogs and the
// shipping-quarters report window), so that the load sequence and the report export do not
// need to know the window classes.

#include <QWidget>

namespace r14::host {

// The single- and multi-selection lookup dialogs, created at load with `owner` as parent, on
// the session module's main connection.
QWidget* createPesquisaGlobal7(QWidget* owner);
QWidget* createPesquisaGlobal7Report(QWidget* owner);

// A new shipping-quarters report window owned by `owner`, whose lookup buttons use the
// library's dialogs (F_PesquisaGlobal7, F_PesquisaGlobal7Report) while they exist.
QWidget* createReportForm(QWidget* owner);

} // namespace r14::host
