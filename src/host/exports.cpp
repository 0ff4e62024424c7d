// The host-facing entry points of libr14quartos.so. Everything else in the library is hidden;
// these four have C linkage and no result, and a failure leaves them as a C++ exception
// derived from std::exception (r14::host::HostError: the message in the locale's encoding)
// or, on Windows, as the structured exception of platform/os/structured_exception.h.
// Each refuses a call off the GUI thread before it does anything.
//
// Loading the library runs the start-up sequence and unloading it the release (on Windows the
// first export call runs the start-up: see platform/os/module_hooks.h); both are kept in
// r14::host::Library so the r14 program and the tests run the very same steps.

#pragma GCC visibility push(default)
#include "host/r14quartos.h"
#pragma GCC visibility pop

#include "host/host_error.h"
#include "host/library.h"
#include "hostdb/host_connection.h"
#include "platform/os/module_hooks.h"
#include "platform/os/module_path.h"
#include "session/global_library.h"
#include "session/library_error.h"

#include <QPrinterInfo>
#include <QSqlDatabase>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

// The loader may run the start-up before the static initialisers of the library's other
// files, and may run it before this file's own: what start-up touches is built on first use.

// A failed start-up cannot raise out of the loader; the first call reports it instead.
std::string& loadError()
{
    static std::string error;
    return error;
}

// Set when the process exits with the library still loaded. The exit runs every static
// destructor (ours and Qt's) before the loader's unload routine below, so that routine must not
// touch them then; a dlclose runs it while they all exist.
bool g_processExiting = false;

void markProcessExiting()
{
    g_processExiting = true;
}

void requireLoaded()
{
    if (!loadError().empty())
        throw r14::session::LibraryError(QStringLiteral("the library failed to load: %1")
                                             .arg(QString::fromStdString(loadError())));
}

// Qt SQL and Qt Print Support come into a host that links only Qt Widgets with this library,
// and both leave a clean-up routine with Qt Core that runs when the application object goes,
// which may be long after dlclose. They stay mapped for the rest of the process so that
// routine still has its code.
void keepQtModulesResident()
{
    r14::os::keepModuleLoaded(reinterpret_cast<const void*>(&QSqlDatabase::drivers));
    r14::os::keepModuleLoaded(reinterpret_cast<const void*>(&QPrinterInfo::availablePrinterNames));
}

} // namespace

namespace r14::os {

void moduleStarting()
{
    g_processExiting = false;
    std::atexit(&markProcessExiting);
    keepQtModulesResident();
    try {
        r14::session::TGlobal_Library::setEmbeddedHostInstaller(&r14::hostdb::installHostObjects);
        r14::host::Library::load();
    } catch (const std::exception& e) {
        loadError() = e.what();
    } catch (...) {
        loadError() = "unknown error";
    }
}

void moduleUnloading()
{
    if (g_processExiting)
        return; // the process ends; nothing is left to release safely
    try {
        r14::host::Library::unload();
    } catch (...) {
        // Nothing can be reported from here; the process goes on without the library.
    }
}

} // namespace r14::os

namespace {

using Work = void (*)(const void* argument);

// Every export: the checks first, then the call. What it raises is kept as the host will
// receive it (the locale's encoding, cut to a readable length); false then.
[[gnu::noinline]] bool runHostCall(const char* function, Work work, const void* argument)
{
    try {
        r14::host::Library::checkThread(function);
        r14::os::ensureModuleStarted();
        requireLoaded();
        r14::host::Library::checkCaller(function);
        work(argument);
        return true;
    } catch (const std::exception& e) {
        r14::host::keepFailure(QString::fromUtf8(e.what()));
    }
    return false;
}

// The failure leaves from here, outside the frame that caught it: on Windows as a structured
// exception, which passes the library's frames without running their destructors, so none
// between here and the host may hold an object.
void hostCall(const char* function, Work work, const void* argument)
{
    if (!runHostCall(function, work, argument))
        r14::host::raiseKeptFailure();
}

} // namespace

extern "C" void DBSyncXE(std::int32_t /*ignored1*/, std::int32_t /*ignored2*/, const char* settings)
{
    hostCall("DBSyncXE", [](const void* s) { r14::host::Library::DBSyncXE(static_cast<const char*>(s)); }, settings);
}

extern "C" void SetEmpresa(double code)
{
    hostCall("SetEmpresa", [](const void* c) { r14::host::Library::SetEmpresa(*static_cast<const double*>(c)); },
             &code);
}

extern "C" void Ex_F_RMapeamentoExpedicaoQuatosV6(std::int32_t /*ignored*/, std::uint8_t modal)
{
    hostCall("Ex_F_RMapeamentoExpedicaoQuatosV6",
             [](const void* m) { r14::host::Library::Ex_F_RMapeamentoExpedicaoQuatosV6(*static_cast<const std::uint8_t*>(m) != 0); },
             &modal);
}

extern "C" void LibExit()
{
    hostCall("LibExit", [](const void*) { r14::host::Library::LibExit(); }, nullptr);
}
