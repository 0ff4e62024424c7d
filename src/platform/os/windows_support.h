#pragma once
// Helpers the Windows twins of the seam share (Windows builds only): names as the wide paths
// the system takes, the user the process runs as, and errno values for system errors.

#include <QByteArray>
#include <QString>

#include <windows.h>

#include <string>
#include <vector>

namespace r14::os::windows {

// A file name as the wide, backslash-separated path the system's functions take.
std::wstring widePath(const QString& path);
// The same for a name in the system's bytes (QFile::encodeName).
std::wstring widePath(const QByteArray& name);

// The SID of the user the process runs as; empty when the token cannot be read.
std::vector<unsigned char> processUserSid();

// The same as text ("S-1-5-21-..."), for a security descriptor written in SDDL; empty when
// the token cannot be read.
std::wstring processUserSidText();

// True when the open file or folder `handle` is owned by the user the process runs as.
bool ownedByProcessUser(HANDLE handle);

// The C library's error number closest to a system error (GetLastError()).
int errnoOf(DWORD error);

} // namespace r14::os::windows
