#pragma once
// The exception the library raises for its own failures (bad deployment settings, a call made
// after release, a log file that cannot be written). Database failures arrive as
// r14::db::DbError; both derive from std::exception, which is all a host needs to catch.

#include <QString>

#include <stdexcept>

namespace r14::session {

class LibraryError : public std::runtime_error
{
public:
    explicit LibraryError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace r14::session
