#include "platform/files/file_error.h"

#include "platform/os/error_text.h"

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
    return r14::os::errnoText(errnoValue);
}

} // namespace r14::files
