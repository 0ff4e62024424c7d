#pragma once
// The embedded host database's schema: one reviewed SQL resource (host_schema.sql) with every
// host table the library reads, under the host's quoted schema-qualified names such as
// "QORVA_VEN.PEDIDO", plus the tables behind the host's stored objects.

#include <QString>

struct sqlite3;

namespace r14::hostdb {

// The schema script as shipped in the resources.
QString hostSchemaSql();
// Creates every table and index on an empty database; throws HostDbError.
void createHostSchema(sqlite3* db);

} // namespace r14::hostdb
