#include "platform/db/read_hold.h"

#include "platform/db/connection.h"

#include <sqlite3.h>

namespace r14::db {

namespace {

bool writesAheadLog(sqlite3* db)
{
    sqlite3_stmt* mode = nullptr;
    bool wal = true; // when the mode cannot be read, assume the case that is not covered
    if (sqlite3_prepare_v2(db, "PRAGMA main.journal_mode", -1, &mode, nullptr) == SQLITE_OK
        && sqlite3_step(mode) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
        wal = text && sqlite3_stricmp(text, "wal") == 0;
    }
    sqlite3_finalize(mode);
    return wal;
}

} // namespace

ReadHold::ReadHold(Connection& connection)
{
    sqlite3* db = connection.sqliteHandle();
    if (!db)
        return;
    // An aggregate gives its one row whatever the schema holds, and reading the schema begins
    // the session's read of the file.
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM main.sqlite_schema", -1, &m_statement, nullptr) != SQLITE_OK
        || sqlite3_step(m_statement) != SQLITE_ROW) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        return;
    }
    // Inside a transaction of its own the session may read writes that no other one sees yet.
    m_coversOthers = sqlite3_get_autocommit(db) && !writesAheadLog(db);
}

ReadHold::~ReadHold()
{
    sqlite3_finalize(m_statement);
}

} // namespace r14::db
