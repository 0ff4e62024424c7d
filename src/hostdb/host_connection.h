#pragma once
// Hooks the embedded host database into the data-access layer.
//
// installHostObjects() makes every (re)open of an SQLite Connection behave like a logon to the
// host: the user name and password (User_Name / Password) are checked against "QORVA.USUARIO"
// (a mismatch fails the connect with ORA-01017) and the host's stored objects are registered
// on the new handle. openHostConnection() additionally prepares the session the way the
// library's session module does (role, language parameters, company) - for tests, benchmarks
// and the command-line program.

#include "hostdb/demo_database.h"

#include <QString>

#include <memory>
#include <optional>

namespace r14::db {
class Connection;
}

namespace r14::hostdb {

void installHostObjects(db::Connection& connection);

struct HostSessionOptions
{
    QString user = QString::fromLatin1(kDemoUser);
    QString password = QString::fromLatin1(kDemoPassword);
    QString rolePassword = QString::fromLatin1(kDemoRolePassword);  // empty: role not enabled
    bool setNlsParameters = true;
    std::optional<double> company = 1;                             // nullopt: not set
};

// An open SQLite Connection on an existing host database file with the stored objects
// installed and the session prepared as the options say. Throws db::DbError.
std::unique_ptr<db::Connection> openHostConnection(const QString& path,
                                                   const HostSessionOptions& options = {});

} // namespace r14::hostdb
