#include "platform/db/sqlite_glue.h"

#include "platform/db/db_error.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <mutex>

namespace r14::db {

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    if (!db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

void prepareSqliteLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // SQLITE_MISUSE when SQLite has started already: the setting stays as it is.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    });
}

bool tuneForReports(sqlite3* db)
{
    // Memory stays flat in the report's size: a 16 MB page cache, and the report query's
    // temporary b-trees and sorts spill to a temporary file past it (in memory they took
    // 160 MB at 300,000 quarters). The file is read, not mapped: a mapped file counts in
    // the process's memory page by page. On the 100,000-quarter benchmark neither costs
    // measurable time against 64 MB, in-memory temporaries and a mapped file.
    return sqlite3_exec(db,
                        "PRAGMA cache_size = -16384; PRAGMA temp_store = FILE;"
                        " PRAGMA mmap_size = 0",
                        nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

QString sqliteReason(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

ColumnKind columnKindFromDeclaredType(const QString& declared)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_ ]*?)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*(-?\\d+)\\s*)?\\))?\\s*$"));
    const QRegularExpressionMatch m = re.match(declared);
    if (declared.trimmed().isEmpty() || !m.hasMatch())
        return {};
    const QString name = m.captured(1).toUpper();
    const bool hasPrecision = !m.captured(2).isEmpty();
    const int precision = m.captured(2).toInt();
    const int scale = m.captured(3).toInt();
    if (name == QLatin1String("NUMBER") || name == QLatin1String("NUMERIC")
        || name == QLatin1String("DECIMAL")) {
        if (!hasPrecision)
            return {SourceKind::FmtBcd, 0, 0};
        if (scale == 0 && precision <= 18)
            return {SourceKind::Bcd, precision, 0};
        return {SourceKind::FmtBcd, precision, scale};
    }
    if (name.contains(QLatin1String("INT")))
        return {SourceKind::Integer, 0, 0};
    if (name == QLatin1String("DATE") || name.startsWith(QLatin1String("DATETIME"))
        || name.startsWith(QLatin1String("TIMESTAMP")))
        return {SourceKind::DateTime, 0, 0};
    if (name.contains(QLatin1String("CHAR")) || name.contains(QLatin1String("CLOB"))
        || name.contains(QLatin1String("TEXT")))
        return {SourceKind::String, precision, 0};
    if (name.contains(QLatin1String("BLOB")) || name == QLatin1String("RAW")
        || name == QLatin1String("LONG RAW"))
        return {SourceKind::Blob, 0, 0};
    if (name.contains(QLatin1String("REAL")) || name.contains(QLatin1String("FLOA"))
        || name.contains(QLatin1String("DOUB")))
        return {SourceKind::Float, 0, 0};
    return {};
}

QString oracleMessageFromSqlite(const QString& message)
{
    const QString text = message.trimmed();
    if (text.startsWith(QLatin1String("ORA-")))
        return text;
    static const QRegularExpression noColumn(QStringLiteral("^no such (?:column|function): (.+)$"));
    if (const auto m = noColumn.match(text); m.hasMatch()) {
        return oracleErrorText(904, m.captured(1).toUpper());
    }
    // An authorizer that refuses a table answers "not authorized" for the statement and
    // "access to T.C is prohibited" for a column read; both mean the session may not see it.
    if (text.startsWith(QLatin1String("no such table")) || text.startsWith(QLatin1String("not authorized"))
        || (text.startsWith(QLatin1String("access to ")) && text.endsWith(QLatin1String(" is prohibited"))))
        return oracleErrorText(942);
    if (text.contains(QLatin1String("syntax error")) || text.startsWith(QLatin1String("incomplete input")))
        return QStringLiteral("ORA-00900: invalid SQL statement (%1)").arg(text);
    if (text.startsWith(QLatin1String("wrong number of arguments to function")))
        return QStringLiteral("ORA-00909: invalid number of arguments");
    if (text.startsWith(QLatin1String("UNIQUE constraint failed")))
        return QStringLiteral("ORA-00001: unique constraint violated (%1)").arg(text);
    return text;
}

} // namespace r14::db
