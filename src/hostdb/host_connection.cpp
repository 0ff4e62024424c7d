/*
 * Ties each SQLite open to a host logon, turning host errors into the data layer's own type.
 */
#include "hostdb/host_connection.h"

#include "hostdb/host_objects.h"
#include "hostdb/sqlite_util.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"

namespace r14::hostdb {

void installHostObjects(db::Connection& connection)
{
    connection.addSqliteInitializer([](sqlite3* handle, db::Connection& conn) {
        const QString user = conn.params().value(QStringLiteral("User_Name"));
        try {
            checkLogon(handle, user, conn.params().value(QStringLiteral("Password")));
            // The role guard installed here would deny checkLogon's plain read, so the check comes
            // first.
            registerHostObjects(handle, user);
        } catch (const HostDbError& e) {
            throw db::DbError(e.message());
        }
    });
}

} // namespace r14::hostdb
