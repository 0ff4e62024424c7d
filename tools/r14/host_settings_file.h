#pragma once
// A file in the host's settings format (the text a host hands to DBSyncXE: "SERVER NAME=...",
// "USER NAME=...", "PASSWORD=...", "DEFAULT COMPANY=..." lines, in the locale's 8-bit
// encoding), for the commands that connect as the host does. Its bytes go to the library
// unchanged, so a file that works here works in the host.

#include <QByteArray>
#include <QString>

namespace r14::tool {

// The file's bytes, read bounded (a settings text is a few lines); throws UsageError when it
// cannot be read or is larger than a settings file.
QByteArray readHostSettingsFile(const QString& path);

// Its "SERVER NAME" (on the embedded driver, the database file) and its "USER NAME".
QString serverNameOf(const QByteArray& settings);
QString userNameOf(const QByteArray& settings);

} // namespace r14::tool
