#include "platform/files/file_error.h"

#include <QtGlobal>

namespace r14::files {

FileError::FileError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

FileError FileError::ofErrno(const QString& name, int errnoValue)
{
    return FileError(QStringLiteral("cannot write %1: %2")
                         .arg(name, qt_error_string(errnoValue)));
}

} // namespace r14::files
