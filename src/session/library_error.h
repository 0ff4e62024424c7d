#pragma once
// The exception the library raises for its own failures (bad deployment settings, a call made
// after release, a log file that cannot be written), and the base of the errors a subsystem
// raises for its users (a report's refused filter values). The message is meant for the user
// as is. Database failures arrive as r14::db::DbError; both derive from std::exception, which
// is all a host needs to catch.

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
