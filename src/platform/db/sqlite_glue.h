#pragma once
// What the layer needs to reach below Qt's SQLite driver: the raw handle (Debian's QSQLITE
// links the system libsqlite3), the declared kinds of result columns, and SQLite's error
// texts in Oracle's words.

#include "platform/db/field_type.h"

#include <QString>

class QSqlDatabase;
struct sqlite3;

namespace r14::db {

sqlite3* sqliteHandle(const QSqlDatabase& db);

// Turns off SQLite's count of the memory it holds, which takes one process-wide lock on every
// allocation, so that two sessions reading side by side do not queue on it (measured at
// 100,000 quarters: the legend's statement took 0.92 s beside the rows' statement with the
// count on, 0.69 s with it off, as long as alone). The setting is the whole process's: only a
// program that owns its process calls this (the r14 program, the benchmarks), before its first
// SQLite connection; the shared library never does, a host may use SQLite's statistics.
// Does nothing once SQLite has started.
void prepareSqliteLibrary();

// Sizes the page cache and the sorter for report queries, which read most of a large file
// and sort what they read: SQLite's defaults (2 MB of cache, sorting on disk) made them
// re-read pages through the kernel many times over. False when SQLite refuses.
bool tuneForReports(sqlite3* db);

// SQLite's reason for the handle's last failure ("database is locked", "file is not a database").
QString sqliteReason(sqlite3* db);

struct ColumnKind
{
    SourceKind kind = SourceKind::Unknown; // Unknown: an expression without a declared type
    int precision = 0;
    int scale = 0;
};

// Reads a declared column type such as "NUMBER(10,2)", "VARCHAR2(40)", "DATE".
ColumnKind columnKindFromDeclaredType(const QString& declared);

// "no such table: X" -> "ORA-00942: table or view does not exist", etc. A message that already
// starts with "ORA-" (raised by one of our functions) is kept.
QString oracleMessageFromSqlite(const QString& message);

} // namespace r14::db
