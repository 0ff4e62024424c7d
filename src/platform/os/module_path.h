#pragma once
// Where the library's own file lies. A host may load the library by a relative name, through
// a link, or from a folder whose name is not valid text in any encoding, and may change its
// working folder afterwards: the path is resolved once, at load, to the file's real name, and
// kept as the system's bytes (it is never decoded, so it names the same file whatever the
// locale).

#include <QByteArray>

namespace r14::os {

// The real, absolute path of the module (shared library or executable) that holds the code
// at `address`; empty when the system cannot tell.
QByteArray modulePath(const void* address);

// The folder part of such a path, without the last separator ("/" for a file in the root).
QByteArray folderOf(const QByteArray& path);

// Keeps the module that holds the code at `address` loaded until the process ends, whoever
// unloads it. Nothing happens when the system cannot tell the module.
void keepModuleLoaded(const void* address);

// Whether unloading the library runs its release (module_hooks.h) and a new load starts a
// fresh copy; false where the library stays in the process once started (Windows).
bool releasesAtUnload();

} // namespace r14::os
