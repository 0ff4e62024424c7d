#pragma once
// The library's start-up and release around the system's loading and unloading of it.
//
// An ELF loader runs start-up code while it maps the module, and the library creates its
// application object there, before the host's first call. The Windows loader holds its lock
// while it calls a DLL's entry point, and creating threads, windows or loading other DLLs
// there can deadlock the process: on Windows the entry point only notes the module, and the
// start-up runs on the first export call instead. Release on Windows is left to the host's
// LibExit and the end of the process for the same reason, and the module pins itself at its
// start-up: unmapped by FreeLibrary, its code would still be called by what it left with Qt
// (its objects under the host's application object, the routine that runs when that object
// goes, its windows). A later load of the same file gets the same copy, started already.
//
// The module that links this facility defines the two hooks; every export calls
// ensureModuleStarted() before anything else.

namespace r14::os {

// Defined by the module: its start-up (must not throw) and its release at unload.
void moduleStarting();
void moduleUnloading();

// Makes sure moduleStarting() has run once in this process: nothing to do where the loader
// ran it already, the first call runs it elsewhere. Safe from any thread.
void ensureModuleStarted();

// Whether the system runs moduleStarting() while it loads the module (before any call).
bool startsAtLoad();

// Whether unloading the module runs moduleUnloading() and a new load starts a fresh copy:
// releasesAtUnload() in module_path.h (this file's hooks belong to the module alone).

} // namespace r14::os
