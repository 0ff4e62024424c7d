/*
 * Opens a SQLite connection on a database file and runs the session steps in a fixed order: stored
 * objects, open, role, language parameters, company.
 */
#include "hostdb/host_session.h"

#include "hostdb/host_connection.h"
#include "hostdb/host_objects.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/db/role.h"

namespace r14::hostdb::test {

std::unique_ptr<db::Connection> openHostConnection(const QString& path, const HostSessionOptions& options)
{
    auto connection = std::make_unique<db::Connection>();
    connection->setDriverId(QStringLiteral("SQLite"));
    connection->params().setValue(QStringLiteral("Database"), path);
    connection->params().setValue(QStringLiteral("User_Name"), options.user);
    connection->params().setValue(QStringLiteral("Password"), options.password);
    // Installed before open(), so the objects are in place when the blocks below call them by
    // name.
    installHostObjects(*connection);
    connection->open();

    if (!options.rolePassword.isEmpty())
        db::enableRole(*connection, QString::fromLatin1(kRoleName), options.rolePassword);
    db::Query query(*connection);
    if (options.setNlsParameters) {
        query.setText(QStringLiteral("BEGIN QORVA.SET_NLS_PARAMETERS; END;"));
        query.execute();
    }
    // Checks that a company is set, not that it is nonzero: a company of 0 is still sent.
    if (options.company) {
        query.setText(QStringLiteral("BEGIN QORVA.PKG_QORVA.SET_EMPRESA(:empresa); END;"));
        query.param(QStringLiteral("empresa")).setAsFloat(*options.company);
        query.execute();
    }
    // The caller owns the open connection; a throw earlier destroys it on the way out.
    return connection;
}

} // namespace r14::hostdb::test
