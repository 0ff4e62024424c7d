#include "platform/os/module_hooks.h"

#include "platform/os/module_path.h"

#include <windows.h>

#include <mutex>

namespace {

// The module's own handle, as the loader gave it: noted for whoever needs it later.
HINSTANCE g_module = nullptr;

std::once_flag g_started;

} // namespace

// Runs under the loader lock: nothing here may create a thread or a window, wait on one, or
// load a library, so it only notes the module. moduleUnloading() is not called at detach for
// the same reason; the host's LibExit releases what the session holds.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID /*reserved*/)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = module;
        DisableThreadLibraryCalls(module); // no per-thread work: spare the loader the calls
    }
    return TRUE;
}

namespace r14::os {

void ensureModuleStarted()
{
    std::call_once(g_started, [] {
        keepModuleLoaded(reinterpret_cast<const void*>(&ensureModuleStarted));
        moduleStarting();
    });
}

bool startsAtLoad()
{
    return false;
}

} // namespace r14::os
