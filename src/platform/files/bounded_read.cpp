/*
 * Opens a file, checks its kind and reads at most a given number of bytes, turning a failure at
 * any step into a FileError that carries the caller's name for the file.
 */
#include "platform/files/bounded_read.h"

#include "platform/files/file_error.h"
#include "platform/os/file_rights.h"

#include <QFile>

#include <optional>

namespace r14::files {

namespace {

[[noreturn]] void refuse(const QString& name, const QString& reason)
{
    throw FileError::cannotRead(name, reason);
}

} // namespace

FileStart readFileStart(const QString& path, qint64 limit, const QString& name)
{
    int error = 0;
    os::OpenFile file = os::openForReading(QFile::encodeName(path), error);
    if (!file.isOpen())
        refuse(name, systemReason(error));
    // Asked of the open file, not of the path, so the check and the read concern the same file.
    const std::optional<os::FileRights> rights = file.rights(error);
    if (!rights)
        refuse(name, systemReason(error));
    if (!rights->regular)
        refuse(name, QStringLiteral("it is not a regular file"));
    FileStart start;
    if (!file.readUpTo(limit, start.bytes, start.whole, error))
        refuse(name, systemReason(error));
    return start;
}

} // namespace r14::files
