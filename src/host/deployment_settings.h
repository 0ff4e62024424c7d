#pragma once
// Deployment settings of the library: which database driver to use and the password of the
// host's application role. They belong to whoever installs the library, not to the host's
// settings text, and the role password is a secret: it is never logged, shown or put into an
// exception text.
//
// Sources, later ones overriding earlier ones:
//   1. the file r14quartos.conf beside the library (or the file named by R14_CONFIG),
//      "key = value" lines, keys `driver` (oracle | odbc | sqlite) and `role_password`; a comment is
//      a line starting with '#' or the end of a line from a '#' after a blank. The file must
//      be a regular file of at most 64 KiB, owned by the user the library runs as and
//      readable by its owner only, in a folder that no other user owns or may write (unless
//      only an entry's owner may rename it there); otherwise it is refused (a FIFO without
//      waiting for a writer);
//   2. the environment variables R14_DRIVER and R14_ROLE_PASSWORD.
// A missing default file is fine; a missing file named by R14_CONFIG is an error.

#include <QByteArray>
#include <QString>

namespace r14::host {

struct DeploymentSettings
{
    QString driverId = QStringLiteral("Ora"); // "Ora", "ODBC" or "SQLite", as the connection names them
    QString rolePassword;                      // empty when no source supplies it
    // For messages: which file load() read, or where it looked for one and found none.
    QString source;

    // Reads the sources above. Throws r14::session::LibraryError for an unreadable, unsafe or
    // malformed file or an unknown driver name.
    static DeploymentSettings load();
    // The same from an explicit file (empty: no file) and without the environment.
    static DeploymentSettings fromFile(const QString& path);

    // The file the library looks for when R14_CONFIG is not set: beside the library's own
    // file, its links resolved, as the system's bytes. Resolved once, at the first call (the
    // library's start-up makes it), so a later change of the working folder does not move it.
    static QByteArray defaultConfigPath();
};

} // namespace r14::host
