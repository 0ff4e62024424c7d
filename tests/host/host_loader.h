#pragma once
// What a host program does its own way on each system: loading the library (dlopen or
// LoadLibraryW), catching the structured exception a failure raises on Windows, and looking
// at its own process. host_loader_posix.cpp and host_loader_windows.cpp.

#include <string>

namespace host_program {

// The library at `path` (UTF-8; on Windows a bare name is looked for beside the program
// first), or null with the system's reason in `error`.
void* loadLibrary(const std::string& path, std::string& error);
void* findExport(void* library, const char* name);
bool unloadLibrary(void* library, std::string& error);
// After unloadLibrary: whether the system still holds the library (a second load would get
// that old copy).
bool stillLoaded(const std::string& path);

// What the library's structured exception carried, read after the host caught it.
struct StructuredFailure
{
    unsigned long code = 0;
    unsigned long arguments = 0;
    std::string message;    // the UTF-16 text, as UTF-8
    std::string codePage;   // the 8-bit text, byte for byte
};

// Runs `call(context)` as a Win32 host guards a call: true when the library's structured
// exception left it, `failure` then telling what the host found. Any other exception passes
// on. Never true where the system has no structured exceptions.
bool callCatchingStructured(void (*call)(void*), void* context, StructuredFailure& failure);

// What the process sets before it makes its application object. On Windows: Qt's
// regular-expression JIT off, whose per-thread stack clean-up crashes the process when a
// thread that is not a QThread ends (the library's workers are std::threads).
void prepareProcess();

long residentKilobytes();
bool changeToRootFolder();

} // namespace host_program
