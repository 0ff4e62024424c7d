/*
 * Runs SQL on a bare sqlite3 handle and turns SQLite's result codes into HostDbError exceptions. A
 * statement goes through binding, stepping until step() returns false, and reset(); run() does the
 * last two. Statements and transactions borrow the handle without owning it, so a SqliteDatabase
 * that opened it must outlive them.
 */
#include "hostdb/sqlite_util.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace r14::hostdb {

HostDbError::HostDbError(const QString& message, int sqliteCode, int systemErrno)
    : std::runtime_error(message.toStdString())
    , m_sqliteCode(sqliteCode)
    , m_systemErrno(systemErrno)
{
}

namespace {

QString lastError(sqlite3* db)
{
    // sqlite3_open_v2 leaves the handle null when it cannot allocate one, so a null handle is
    // reported as lack of memory.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

} // namespace

void execSql(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    // Execution stops at the first failing statement; those before it in the same string keep
    // their effect unless an enclosing transaction is rolled back.
    if (const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err); rc != SQLITE_OK) {
        const QString message = err ? QString::fromUtf8(err) : lastError(db);
        // SQLite allocated this text, so it is copied into message first and released before the
        // throw.
        sqlite3_free(err);
        throw HostDbError(message, rc, db ? sqlite3_system_errno(db) : 0);
    }
}

void execSql(sqlite3* db, const QString& sql)
{
    execSql(db, sql.toUtf8().constData());
}

SqliteDatabase::SqliteDatabase(const QString& path, Mode mode)
{
    // A missing file is an error when opening: connecting never creates a database.
    if (mode == Mode::OpenExisting && !QFileInfo(path).isFile())
        throw HostDbError(QStringLiteral("Database file '%1' does not exist").arg(path));
    const int flags = SQLITE_OPEN_READWRITE | (mode == Mode::Create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = lastError(m_db);
        // A failed open usually still yields a handle. The destructor does not run when a
        // constructor throws, so it is closed here, after its message was read.
        sqlite3_close(m_db);
        m_db = nullptr;
        throw HostDbError(QStringLiteral("Cannot open '%1': %2").arg(path, message));
    }
}

SqliteDatabase::~SqliteDatabase()
{
    sqlite3_close_v2(m_db);
}

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql)
    : m_db(db)
{
    // Only the first statement in sql is compiled. On failure SQLite leaves m_stmt null, so the
    // throw leaks nothing.
    check(sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr), "prepare");
}

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql)
    : SqliteStatement(db, sql.toUtf8().constData())
{
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::check(int rc, const char* what) const
{
    // Prepare and bind succeed with SQLITE_OK, a step with SQLITE_ROW or SQLITE_DONE.
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw HostDbError(QStringLiteral("%1: %2").arg(QLatin1String(what), lastError(m_db)), rc,
                          sqlite3_system_errno(m_db));
}

SqliteStatement& SqliteStatement::bindNull(int pos)
{
    check(sqlite3_bind_null(m_stmt, pos), "bind");
    return *this;
}

SqliteStatement& SqliteStatement::bind(int pos, qint64 value)
{
    check(sqlite3_bind_int64(m_stmt, pos, value), "bind");
    return *this;
}

SqliteStatement& SqliteStatement::bind(int pos, double value)
{
    check(sqlite3_bind_double(m_stmt, pos, value), "bind");
    return *this;
}

SqliteStatement& SqliteStatement::bind(int pos, const QString& value)
{
    // A null string becomes NULL, while an empty but non-null one is stored as zero-length text.
    if (value.isNull())
        return bindNull(pos);
    const QByteArray utf8 = value.toUtf8();
    // The length is in bytes: "ção" has 3 characters but 5 bytes. SQLITE_TRANSIENT makes SQLite
    // copy them, as utf8 is gone on return.
    check(sqlite3_bind_text(m_stmt, pos, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT), "bind");
    return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int pos, const QByteArray& value)
{
    if (value.isNull())
        return bindNull(pos);
    check(sqlite3_bind_blob(m_stmt, pos, value.constData(), int(value.size()), SQLITE_TRANSIENT), "bind");
    return *this;
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    check(rc, "step");
    return rc == SQLITE_ROW;
}

void SqliteStatement::run()
{
    while (step()) {
    }
    reset();
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_stmt);
    // sqlite3_reset keeps the bindings. Clearing them makes a position left unbound in the next
    // round NULL instead of the previous row's value.
    sqlite3_clear_bindings(m_stmt);
}

bool SqliteStatement::isNull(int col) const
{
    return sqlite3_column_type(m_stmt, col) == SQLITE_NULL;
}

qint64 SqliteStatement::int64(int col) const
{
    return sqlite3_column_int64(m_stmt, col);
}

double SqliteStatement::real(int col) const
{
    return sqlite3_column_double(m_stmt, col);
}

QString SqliteStatement::text(int col) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col));
    if (!data)
        return {};
    // sqlite3_column_bytes must come after sqlite3_column_text, which may convert the value to
    // UTF-8 and so change its length.
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, col));
}

SqliteTransaction::SqliteTransaction(sqlite3* db)
    : m_db(db)
{
    // Fails if a transaction is already open on the handle. The constructor then throws, no
    // destructor runs, and the outer transaction is not rolled back.
    execSql(db, "BEGIN");
}

SqliteTransaction::~SqliteTransaction()
{
    // The result is ignored because a destructor must not throw, often while another error is
    // already on its way out.
    if (!m_done)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit()
{
    execSql(m_db, "COMMIT");
    // Set only after COMMIT succeeded; if it throws, the destructor still rolls back.
    m_done = true;
}

} // namespace r14::hostdb
