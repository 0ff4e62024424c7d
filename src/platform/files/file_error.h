#pragma once
// The failure of an output file. Its text names the file and gives the system's own reason
// ("cannot write report.pdf: No space left on device"); userMessage() says the same in the
// words the windows show ("Não foi possível gravar report.pdf: No space left on device"),
// the system's reason kept as the system gives it.

#include <QString>

#include <stdexcept>

namespace r14::files {

class FileError : public std::runtime_error
{
public:
    // `message` for logs and the command line, `userMessage` for the windows.
    FileError(const QString& message, const QString& userMessage);
    // "cannot write NAME: REASON".
    static FileError cannotWrite(const QString& name, const QString& reason);
    // "cannot read NAME: REASON".
    static FileError cannotRead(const QString& name, const QString& reason);
    // "cannot write NAME: " and the text of the system error `errnoValue`.
    static FileError ofErrno(const QString& name, int errnoValue);
    // A target that exists and is not a regular file (a folder, a device, a FIFO).
    static FileError notRegularFile(const QString& name);

    QString message() const { return QString::fromUtf8(what()); }
    const QString& userMessage() const { return m_userMessage; }

private:
    QString m_userMessage;
};

// The C library's text for the system error `errnoValue`, in the process's own locale: the
// reason the system gives, untouched by any Qt translation the program has installed.
QString systemReason(int errnoValue);

} // namespace r14::files
