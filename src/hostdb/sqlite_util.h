#pragma once
// Thin RAII helpers over the raw SQLite API for the embedded host database: the schema
// loader, the demo generator, the test fixture and the stored objects work on a bare
// sqlite3 handle (they must also run on the handle the data-access layer opened).

#include <QByteArray>
#include <QtGlobal>
#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace r14::hostdb {

// Failure of the embedded host database outside a user's statement (schema, generator,
// fixture). Its text never carries a password.
class HostDbError : public std::runtime_error
{
public:
    explicit HostDbError(const QString& message, int sqliteCode = 0, int systemErrno = 0);
    QString message() const { return QString::fromUtf8(what()); }
    // SQLite's result code and the system error behind it, when SQLite failed; 0 otherwise.
    // Kept from the moment of the failure: a rollback on the way out resets the handle's own.
    int sqliteCode() const { return m_sqliteCode; }
    int systemErrno() const { return m_systemErrno; }

private:
    int m_sqliteCode = 0;
    int m_systemErrno = 0;
};

// Runs one or more statements without results; throws HostDbError with SQLite's message.
void execSql(sqlite3* db, const char* sql);
void execSql(sqlite3* db, const QString& sql);

// Opens (optionally creating) an SQLite file; the handle is closed by the destructor.
class SqliteDatabase
{
public:
    enum class Mode { OpenExisting, Create };
    SqliteDatabase(const QString& path, Mode mode);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;
    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// A prepared statement, finalised on every exit. Bind positions start at 1. A null QString
// or an empty optional binds NULL.
class SqliteStatement
{
public:
    SqliteStatement(sqlite3* db, const char* sql);
    SqliteStatement(sqlite3* db, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bindNull(int pos);
    SqliteStatement& bind(int pos, qint64 value);
    SqliteStatement& bind(int pos, int value) { return bind(pos, qint64(value)); }
    SqliteStatement& bind(int pos, double value);
    SqliteStatement& bind(int pos, const QString& value);
    SqliteStatement& bind(int pos, const char* value) { return bind(pos, QString::fromUtf8(value)); }
    SqliteStatement& bindBlob(int pos, const QByteArray& value);

    // Binds the arguments to positions 1..n (nullptr and empty optionals as NULL, a QByteArray
    // as a blob), runs the statement and resets it: one call per inserted row.
    template<typename... Args>
    void exec(const Args&... args)
    {
        int pos = 0;
        (bindAny(++pos, args), ...);
        run();
    }

    // Steps once: true when a row is available, false when done; throws on error.
    bool step();
    // Runs to completion and resets for the next round of bindings.
    void run();
    void reset();

    bool isNull(int col) const;
    qint64 int64(int col) const;
    double real(int col) const;
    QString text(int col) const;

    sqlite3_stmt* handle() const { return m_stmt; }

private:
    void bindAny(int pos, std::nullptr_t) { bindNull(pos); }
    void bindAny(int pos, const QByteArray& value) { bindBlob(pos, value); }
    template<typename T>
    void bindAny(int pos, const std::optional<T>& value)
    {
        if (value)
            bindAny(pos, *value);
        else
            bindNull(pos);
    }
    template<typename T>
    void bindAny(int pos, const T& value) { bind(pos, value); }

    void check(int rc, const char* what) const;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

// Wraps a block of work in one transaction, rolled back unless commit() is reached.
class SqliteTransaction
{
public:
    explicit SqliteTransaction(sqlite3* db);
    ~SqliteTransaction();
    void commit();

private:
    sqlite3* m_db;
    bool m_done = false;
};

} // namespace r14::hostdb
