#include "hostdb/host_schema.h"

#include "hostdb/sqlite_util.h"

#include <QFile>

// The resource lives in a static library: register it explicitly so that programs linking
// the library find it.
static void initHostDbResources()
{
    Q_INIT_RESOURCE(hostdb);
}

namespace r14::hostdb {

QString hostSchemaSql()
{
    initHostDbResources();
    QFile file(QStringLiteral(":/hostdb/host_schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw HostDbError(QStringLiteral("The host schema resource is missing"));
    return QString::fromUtf8(file.readAll());
}

void createHostSchema(sqlite3* db)
{
    SqliteTransaction transaction(db);
    execSql(db, hostSchemaSql());
    transaction.commit();
}

} // namespace r14::hostdb
