#pragma once
// The failure of an output file. Its text names the file and gives the system's own reason
// ("cannot write report.pdf: No space left on device").

#include <QString>

#include <stdexcept>

namespace r14::files {

class FileError : public std::runtime_error
{
public:
    explicit FileError(const QString& message);
    // "cannot write NAME: " and the text of the system error `errnoValue`.
    static FileError ofErrno(const QString& name, int errnoValue);

    QString message() const { return QString::fromUtf8(what()); }
};

// The C library's text for the system error `errnoValue`, in the process's own locale: the
// reason the system gives, untouched by any Qt translation the program has installed.
QString systemReason(int errnoValue);

} // namespace r14::files
