/*
 * Loads, queries and unloads a shared library through the dl functions, and reads the process's
 * resident memory from /proc. Failures of loading and unloading are returned as dlerror's text.
 */
#include "host_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace host_program {

void* loadLibrary(const std::string& path, std::string& error)
{
    // RTLD_NOW makes an unresolved function fail here rather than at a later call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        error = dlerror();
    return handle;
}

void* findExport(void* library, const char* name)
{
    return dlsym(library, name);
}

bool unloadLibrary(void* library, std::string& error)
{
    if (dlclose(library) == 0)
        return true;
    error = dlerror();
    return false;
}

bool stillLoaded(const std::string& path)
{
    // RTLD_NOLOAD only looks, but counts a reference when it finds one.
    void* again = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (again)
        dlclose(again);
    return again != nullptr;
}

bool callCatchingStructured(void (*call)(void*), void* context, StructuredFailure&)
{
    // A C++ exception from the call passes straight to the caller; the failure record is left
    // untouched.
    call(context);
    return false;
}

void prepareProcess() {}

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) {
            // "VmRSS:" is six characters, so "VmRSS: 1234 kB" yields 1234.
            long kilobytes = 0;
            std::istringstream(line.substr(6)) >> kilobytes;
            return kilobytes;
        }
    return 0;
}

bool changeToRootFolder()
{
    return chdir("/") == 0;
}

} // namespace host_program
