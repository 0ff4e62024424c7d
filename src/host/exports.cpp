// The host-facing entry points of libr14quartos.so. Everything else in the library is hidden;
// these four have C linkage and no result, and a failure leaves them as a C++ exception
// derived from std::exception (r14::db::DbError or r14::session::LibraryError inside).
//
// Loading the library runs the start-up sequence and unloading it the release; both are kept
// in r14::host::Library so the r14 program and the tests run the very same steps.

#pragma GCC visibility push(default)
#include "host/r14quartos.h"
#pragma GCC visibility pop

#include "host/library.h"
#include "hostdb/host_connection.h"
#include "session/global_library.h"
#include "session/library_error.h"

#include <cstdint>
#include <exception>
#include <string>


namespace {

// A failed start-up cannot raise out of the loader; the first call reports it instead.
std::string g_loadError;

void requireLoaded()
{
    if (!g_loadError.empty())
        throw r14::session::LibraryError(QStringLiteral("the library failed to load: %1")
                                             .arg(QString::fromStdString(g_loadError)));
}

__attribute__((constructor)) void r14quartosLoad()
{
    try {
        r14::session::TGlobal_Library::setEmbeddedHostInstaller(&r14::hostdb::installHostObjects);
        r14::host::Library::load();
    } catch (const std::exception& e) {
        g_loadError = e.what();
    } catch (...) {
        g_loadError = "unknown error";
    }
}

__attribute__((destructor)) void r14quartosUnload()
{
    try {
        r14::host::Library::unload();
    } catch (...) {
        // Nothing can be reported from here; the process goes on without the library.
    }
}

} // namespace

extern "C" void DBSyncXE(std::int32_t /*ignored1*/, std::int32_t /*ignored2*/, const char* settings)
{
    requireLoaded();
    r14::host::Library::DBSyncXE(settings);
}

extern "C" void SetEmpresa(double code)
{
    requireLoaded();
    r14::host::Library::SetEmpresa(code);
}

extern "C" void Ex_F_RMapeamentoExpedicaoQuatosV6(std::int32_t /*ignored*/, std::uint8_t modal)
{
    requireLoaded();
    r14::host::Library::Ex_F_RMapeamentoExpedicaoQuatosV6(modal != 0);
}

extern "C" void LibExit()
{
    requireLoaded();
    r14::host::Library::LibExit();
}
