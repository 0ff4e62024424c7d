/*
 * Builds each failure's two texts, a plain one for what() and a Portuguese one for the user, from
 * the same name and reason.
 */
#include "platform/files/file_error.h"

#include "platform/os/error_text.h"

namespace r14::files {

FileError::FileError(const QString& message, const QString& userMessage)
    : std::runtime_error(message.toStdString())
    , m_userMessage(userMessage)
{
}

FileError FileError::cannotWrite(const QString& name, const QString& reason)
{
    // Both values go into one arg() call, so a name such as "a%2.csv" stays intact; chained calls
    // would put the reason inside it.
    return FileError(QStringLiteral("cannot write %1: %2").arg(name, reason),
                     QStringLiteral("Não foi possível gravar %1: %2").arg(name, reason));
}

FileError FileError::cannotRead(const QString& name, const QString& reason)
{
    return FileError(QStringLiteral("cannot read %1: %2").arg(name, reason),
                     QStringLiteral("Não foi possível ler %1: %2").arg(name, reason));
}

FileError FileError::ofErrno(const QString& name, int errnoValue)
{
    return cannotWrite(name, systemReason(errnoValue));
}

FileError FileError::notRegularFile(const QString& name)
{
    return FileError(
        QStringLiteral("cannot write %1: it is not a regular file").arg(name),
        QStringLiteral("Não foi possível gravar %1: não é um arquivo comum").arg(name));
}

QString systemReason(int errnoValue)
{
    return r14::os::errnoText(errnoValue);
}

} // namespace r14::files
