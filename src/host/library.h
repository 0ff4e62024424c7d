#pragma once
// The library's lifecycle and the work behind its four exported functions, kept here (in the
// static library) so that the shared library, the r14 program and the tests run exactly the
// same sequence.
//
// Load: build the JSON field map; use the host's QApplication or create our own; create
// Global_Library, then the two lookup dialogs (both owned by the application object, the
// dialogs bind to Global_Library's main connection, so it comes first); set the short date
// format to "dd/mm/yyyy". LibExit frees the lookup dialogs then Global_Library, and frees
// nothing the second time. Unload frees what LibExit did not, any report window still open,
// the JSON field map and, last, the QApplication when the library created it.
//
// A host that runs its own QApplication must create it before loading the library (one made
// after is refused at the first call, see checkCaller). If the host destroys it first, the
// library releases its windows and its session module at that moment (they cannot outlive the
// application object).

#include <QPointer>
#include <QWidget>

namespace r14::host {

class Library
{
public:
    static void load();
    static void unload();
    static bool isLoaded();
    // True when load() had to create the QApplication.
    static bool ownsApplication();

    // The hidden top-level window that owns the library's windows; created on first use.
    static QWidget* mainWindow();

    // Refuses, with a LibraryError and before anything changes, a call made on a thread other
    // than the application object's, or after the host replaced the library's application
    // object with its own. `function` names the exported function in the message.
    static void checkCaller(const char* function);
    // The thread check of checkCaller alone, which needs no start-up: where the library starts
    // at its first call (Windows), a first call from another thread must not start it there.
    static void checkThread(const char* function);

    // Before the first DBSyncXE (and after LibExit) SetEmpresa and the report raise
    // "not connected: DBSyncXE was not called". A DBSyncXE with settings other than those of
    // the open session reconnects with them at once; with the same ones it keeps the session.
    static void DBSyncXE(const char* settings);
    static void SetEmpresa(double code);
    static void Ex_F_RMapeamentoExpedicaoQuatosV6(bool modal);
    static void LibExit();
};

// The library's global windows. The lookup dialogs are created at load and freed by LibExit;
// each new report window replaces the reference (earlier ones stay open). QPointer clears a
// reference when its window is freed.
extern QPointer<QWidget> F_PesquisaGlobal7;
extern QPointer<QWidget> F_PesquisaGlobal7Report;
extern QPointer<QWidget> F_RMapeamentoExpedicaoQuatosV6;

} // namespace r14::host
