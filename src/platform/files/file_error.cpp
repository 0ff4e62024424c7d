/*
 * Builds the error text for a failed output file, kept as UTF-8 in the exception so that message()
 * can read it back.
 */
#include "platform/files/file_error.h"

#include <cstring>

namespace r14::files {

FileError::FileError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

FileError FileError::ofErrno(const QString& name, int errnoValue)
{
    return FileError(QStringLiteral("cannot write %1: %2")
                         .arg(name, systemReason(errnoValue)));
}

QString systemReason(int errnoValue)
{
    // The text may lie in this buffer or in the library's own storage, so the returned pointer is
    // what gets read.
    char buffer[256];
    return QString::fromLocal8Bit(strerror_r(errnoValue, buffer, sizeof buffer));
}

} // namespace r14::files
