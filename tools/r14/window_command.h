#pragma once
// `r14 window --db FILE [--user U --password P] [--company N] [--modeless]` or
// `r14 window --settings FILE`: loads the library (libr14quartos.so, r14quartos.dll) and drives its four
// exports exactly as a host does (DBSyncXE, SetEmpresa when asked, the report window modal,
// LibExit), so a person can try the library by hand. The settings file holds the host's
// settings text (SERVER NAME=..., USER NAME=..., PASSWORD=..., DEFAULT COMPANY=...).
//
// The shared library is looked for beside the r14 program, or where R14_LIBRARY points.

#include <QStringList>

#include <iosfwd>

namespace r14::tool {

// Exit codes: 0 the window was closed; 2 bad arguments; 3 the library or a call failed.
int runWindowCommand(const QStringList& args, std::ostream& out, std::ostream& err);

const char* windowCommandUsage();

} // namespace r14::tool
