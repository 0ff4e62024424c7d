#pragma once
// A database connection of the library, on Qt SQL.
//
// Drivers: "Ora" (Qt's QOCI driver, when the deployment provides it), "ODBC" (Qt's QODBC
// driver, to Oracle through its ODBC driver: Database is the data source name or an ODBC
// connection string) and "SQLite" (QSQLITE on an existing database file, speaking the
// library's Oracle SQL through the dialect of this folder). Settings are name/value pairs:
// Database (for SQLite the file path; the file is never created), User_Name, Password and
// any other the library needs ("DEFAULT COMPANY").
//
// Opening runs, in order: the before-connect hook, the driver's open, (SQLite) the dialect's
// functions and every SQLite initializer, the after-connect hook. An exception from any of
// them leaves the connection closed and reaches the caller. There is no login dialog.
// With automatic reconnection on, a statement that fails because the connection was lost
// reopens it once (hooks included) and runs again.
// No message holds the password: it goes to the driver and nowhere else, and every message is
// composed of parts that never contain it (the server's and SQLite's own texts, the file name).
//
// Recipe:
//     Connection c;
//     c.setDriverId("SQLite");
//     c.params().setValue("Database", path);
//     c.setAfterConnect([](Connection& c) { Query q(c); q.setText("..."); q.execute(); });
//     c.open();

#include "platform/db/connection_params.h"
#include "platform/db/field_type.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class QSqlDatabase;
class QSqlError;
struct sqlite3;

namespace r14::db {

class Query;
class Connection;

// Everything a connection is set up with, as values: a second session of the same database
// is opened from it, on the thread that is to use it (Qt's connections belong to the thread
// that made them).
struct ConnectionSettings
{
    using Hook = std::function<void(Connection&)>;
    using SqliteInitializer = std::function<void(sqlite3*, Connection&)>;

    QString driverId;
    QString traceLabel;
    ConnectionParams params;
    Hook beforeConnect;
    Hook afterConnect;
    QList<SqliteInitializer> sqliteInitializers;
    QList<MapRule> mapRules;
    int fetchSize = 50;
    int busyTimeout = 5000;
};

class Connection : public QObject
{
    Q_OBJECT

public:
    using Hook = ConnectionSettings::Hook;
    using SqliteInitializer = ConnectionSettings::SqliteInitializer;

    explicit Connection(QObject* parent = nullptr);
    // A closed connection with these settings (automatic reconnection off).
    explicit Connection(const ConnectionSettings& settings, QObject* parent = nullptr);
    ~Connection() override;

    // The settings of a second session like this one: the after-connect hook, then the
    // session replay (see setSessionReplay), so that it starts in the state this one is in now.
    ConnectionSettings sessionSettings() const;
    // What was set on this session since it connected that a second session must repeat (the
    // current company, say). Cleared whenever this connection opens a new session.
    void setSessionReplay(Hook replay) { m_sessionReplay = std::move(replay); }

    void setDriverId(const QString& driverId);
    QString driverId() const { return m_driverId; }
    bool isSqlite() const;

    ConnectionParams& params() { return m_params; }
    const ConnectionParams& params() const { return m_params; }
    void setParams(const ConnectionParams& params) { m_params = params; }
    // The connected user's name (User_Name).
    QString userName() const;

    void open();
    void close();
    bool isOpen() const { return m_open; }

    void setBeforeConnect(Hook hook) { m_beforeConnect = std::move(hook); }
    void setAfterConnect(Hook hook) { m_afterConnect = std::move(hook); }
    void addSqliteInitializer(SqliteInitializer init) { m_sqliteInitializers.append(std::move(init)); }

    void setAutoReconnect(bool on) { m_autoReconnect = on; }
    bool autoReconnect() const { return m_autoReconnect; }

    // How long (ms) an SQLite statement waits for another program's lock before it fails
    // with "database is locked"; applies from the next open.
    void setBusyTimeout(int ms) { m_busyTimeout = ms; }
    int busyTimeout() const { return m_busyTimeout; }

    // Rows per round trip (Oracle's prefetch); SQLite reads row by row anyway.
    void setFetchSize(int rows) { m_fetchSize = rows; }
    int fetchSize() const { return m_fetchSize; }

    void addMapRule(const MapRule& rule) { m_mapRules.append(rule); }
    void clearMapRules() { m_mapRules.clear(); }
    const QList<MapRule>& mapRules() const { return m_mapRules; }
    // The delivered kind of a column: the first matching rule, else the column's own kind.
    FieldType deliveredType(SourceKind kind, int precision, int scale) const;

    // How the statement trace names this connection (e.g. "main"); the object's name when not set.
    void setTraceLabel(const QString& label) { m_traceLabel = label; }
    QString traceLabel() const;

    // The name of the underlying QSqlDatabase connection: unique per Connection and per copy
    // of this code in the process; a connection of that name that this object did not add
    // (the host's) is never used, closed or removed.
    QString connectionName() const { return m_name; }
    QSqlDatabase database() const;
    // The raw handle while an SQLite connection is open, else null.
    sqlite3* sqliteHandle() const;

signals:
    void connected();
    void disconnected();

private:
    friend class Query;

    static QString freshName();
    // The QSqlDatabase of this object's own name, added on first use.
    QSqlDatabase registeredDatabase(const QString& driver);
    void unregisterDatabase();
    void openDriver();
    void openSqlite();
    void openOracle();
    void openOdbc();
    void openServer(const QString& driver, const QString& kind, const QString& options);
    void closeDriver();
    // A statement failed with `error`: was the connection lost underneath?
    bool isConnectionLost(const QSqlError& error) const;
    void reconnect();
    [[noreturn]] void fail(const QString& message) const;

    QString m_driverId = QStringLiteral("Ora");
    QString m_name;
    QString m_traceLabel;
    ConnectionParams m_params;
    Hook m_beforeConnect;
    Hook m_afterConnect;
    Hook m_sessionReplay;
    QList<SqliteInitializer> m_sqliteInitializers;
    QList<MapRule> m_mapRules;
    QSet<Query*> m_openQueries;
    int m_fetchSize = 50;
    int m_busyTimeout = 5000;
    bool m_autoReconnect = false;
    bool m_open = false;
    bool m_registered = false; // m_name is in Qt's list because this object added it
};

} // namespace r14::db
