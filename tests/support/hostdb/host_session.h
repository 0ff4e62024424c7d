#pragma once
// An embedded host database opened as the library's session module opens it: the host's
// stored objects installed, then the role, the language parameters and the company set as the
// options say.

#include "hostdb/demo_database.h"

#include <QString>

#include <memory>
#include <optional>

namespace r14::db {
class Connection;
}

namespace r14::hostdb::test {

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

} // namespace r14::hostdb::test
