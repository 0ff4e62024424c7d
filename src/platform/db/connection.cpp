/*
 * Opens, closes and reopens one database session through a QSqlDatabase entry that the object
 * registers under its own name when first needed. open() runs the hooks around openDriver(), which
 * chooses the SQLite, Oracle or ODBC path; each path checks what it needs, registers the entry and
 * reports failure through fail() as an exception. m_open tells whether the session is usable and
 * m_registered whether the entry exists; the entry outlives close() so that the next open can use
 * it again. sessionSettings() packs the configuration for another Connection to be built from.
 */
#include "platform/db/connection.h"

#include "platform/db/db_error.h"
#include "platform/db/oracle_functions.h"
#include "platform/db/query.h"
#include "platform/db/sql_trace.h"
#include "platform/db/sqlite_glue.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUrl>

namespace r14::db {

namespace {

QString sqlErrorText(const QSqlError& error)
{
    const QString db = error.databaseText().trimmed();
    return db.isEmpty() ? error.driverText().trimmed() : db;
}

// Oracle's codes for a session that is gone (end-of-file on channel, not connected, ...).
bool isOracleLostCode(const QString& nativeCode)
{
    static const QSet<QString> codes = {
        QStringLiteral("28"),    QStringLiteral("1012"),  QStringLiteral("2396"),
        QStringLiteral("3113"),  QStringLiteral("3114"),  QStringLiteral("3135"),
        QStringLiteral("12152"), QStringLiteral("12153"), QStringLiteral("12537"),
        QStringLiteral("12541"), QStringLiteral("12547"), QStringLiteral("12560"),
        QStringLiteral("12570"), QStringLiteral("12571"),
    };
    // Brought to the form of the table: "ORA-03113" loses its prefix, then its leading zero, and
    // is looked up as 3113. A lone 0 is kept.
    QString code = nativeCode.trimmed();
    if (code.startsWith(QLatin1String("ORA-")))
        code = code.mid(4);
    while (code.startsWith(u'0') && code.size() > 1)
        code.remove(0, 1);
    return codes.contains(code);
}

} // namespace

// Qt's list of connections is the process's, shared with the host and with any other copy of
// this code loaded beside it. The address of this counter tells copies apart (each has its
// own), and a name someone else took already is skipped.
QString Connection::freshName()
{
    static QAtomicInt counter;
    for (;;) {
        // The atomic step gives each call a number of its own, also across threads; the first name
        // ends in _1.
        const QString name = QStringLiteral("r14_db_%1_%2")
                                 .arg(quintptr(&counter), 0, 16)
                                 .arg(counter.fetchAndAddRelaxed(1) + 1);
        if (!QSqlDatabase::contains(name))
            return name;
    }
}

Connection::Connection(QObject* parent)
    : QObject(parent)
    , m_name(freshName())
{
}

Connection::Connection(const ConnectionSettings& settings, QObject* parent)
    : Connection(parent)
{
    // m_sessionReplay stays empty: sessionSettings() has already folded it into the after-connect
    // hook.
    m_driverId = settings.driverId;
    m_traceLabel = settings.traceLabel;
    m_params = settings.params;
    m_beforeConnect = settings.beforeConnect;
    m_afterConnect = settings.afterConnect;
    m_sqliteInitializers = settings.sqliteInitializers;
    m_mapRules = settings.mapRules;
    m_fetchSize = settings.fetchSize;
    m_busyTimeout = settings.busyTimeout;
}

ConnectionSettings Connection::sessionSettings() const
{
    ConnectionSettings s;
    s.driverId = m_driverId;
    s.traceLabel = traceLabel() + QStringLiteral(" (second session)");
    s.params = m_params;
    s.beforeConnect = m_beforeConnect;
    // Both hooks are captured by value, so the settings can outlive this connection and be used on
    // another thread without reading its members.
    s.afterConnect = [after = m_afterConnect, replay = m_sessionReplay](Connection& c) {
        if (after)
            after(c);
        if (replay)
            replay(c);
    };
    s.sqliteInitializers = m_sqliteInitializers;
    s.mapRules = m_mapRules;
    s.fetchSize = m_fetchSize;
    s.busyTimeout = m_busyTimeout;
    return s;
}

Connection::~Connection()
{
    // Queries are closed before removeDatabase(), which Qt expects to be called with none of the
    // connection's queries in use.
    close();
    unregisterDatabase();
}

QSqlDatabase Connection::registeredDatabase(const QString& driver)
{
    if (m_registered)
        return QSqlDatabase::database(m_name, false);
    // Only ever a connection this object added: one of that name made since is someone else's.
    if (QSqlDatabase::contains(m_name))
        m_name = freshName();
    m_registered = true;
    return QSqlDatabase::addDatabase(driver, m_name);
}

void Connection::unregisterDatabase()
{
    if (!m_registered)
        return;
    m_registered = false;
    QSqlDatabase::removeDatabase(m_name);
}

void Connection::setDriverId(const QString& driverId)
{
    if (driverId.compare(m_driverId, Qt::CaseInsensitive) == 0)
        return;
    // Qt ties an entry to its driver when it is added, so another driver needs a new entry, made
    // at the next open.
    close();
    unregisterDatabase();
    m_driverId = driverId;
}

bool Connection::isSqlite() const
{
    return m_driverId.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0;
}

QString Connection::userName() const
{
    return m_params.value(QStringLiteral("User_Name"));
}

QString Connection::traceLabel() const
{
    if (!m_traceLabel.isEmpty())
        return m_traceLabel;
    return objectName().isEmpty() ? m_name : objectName();
}

QSqlDatabase Connection::database() const
{
    // Without an entry of its own the object returns an invalid QSqlDatabase, never someone else's
    // entry of the same name.
    return m_registered ? QSqlDatabase::database(m_name, false) : QSqlDatabase();
}

sqlite3* Connection::sqliteHandle() const
{
    if (!m_open || !isSqlite())
        return nullptr;
    return r14::db::sqliteHandle(database());
}

FieldType Connection::deliveredType(SourceKind kind, int precision, int scale) const
{
    // Rules are tried in the order they were added, so a narrow rule must precede a broader one
    // that also matches.
    for (const MapRule& rule : m_mapRules) {
        if (rule.matches(kind, precision, scale))
            return rule.target;
    }
    return defaultFieldType(kind, precision, scale);
}

void Connection::fail(const QString& message) const
{
    throw DbError(message);
}

void Connection::open()
{
    if (m_open)
        return;
    SqlTraceRun logon;
    try {
        if (m_beforeConnect)
            m_beforeConnect(*this);
        // Started after the before-connect hook, which may still change the parameters passed
        // here.
        logon.startLogon(traceLabel(), userName(), m_params.value(QStringLiteral("Database")));
        openDriver();
        // Set before the initializers and the after-connect hook run, so that they can work with
        // this connection as an open one.
        m_open = true;
        if (isSqlite()) {
            sqlite3* handle = r14::db::sqliteHandle(database());
            if (!handle)
                fail(QStringLiteral("Cannot prepare the SQLite connection: the driver's handle is not usable"));
            // The first statements read the file: a lock held past the wait, a damaged file or
            // another program's file shows here, in SQLite's own words.
            if (!registerOracleFunctions(handle) || !tuneForReports(handle))
                fail(QStringLiteral("Cannot open the database \"%1\": %2")
                         .arg(m_params.value(QStringLiteral("Database")), sqliteReason(handle)));
            for (const SqliteInitializer& init : m_sqliteInitializers)
                init(handle, *this);
        }
        logon.finish();
        // A new session has none of the old one's state. Cleared before the hook and not after it,
        // so that a replay set by the hook survives.
        m_sessionReplay = nullptr;
        if (m_afterConnect)
            m_afterConnect(*this);
    } catch (const std::exception& e) {
        logon.finish(QString::fromUtf8(e.what()));
        // closeDriver() is used rather than close(), so no disconnected() is emitted for an
        // opening that never emitted connected(). The bare throw passes the exception on with its
        // own type.
        m_open = false;
        closeDriver();
        throw;
    } catch (...) {
        m_open = false;
        closeDriver();
        throw;
    }
    emit connected();
}

void Connection::openDriver()
{
    if (isSqlite())
        openSqlite();
    else if (m_driverId.compare(QLatin1String("Ora"), Qt::CaseInsensitive) == 0)
        openOracle();
    else if (m_driverId.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) == 0)
        openOdbc();
    else
        fail(QStringLiteral("Unknown database driver id \"%1\" (known: Ora, ODBC, SQLite)").arg(m_driverId));
}

void Connection::openSqlite()
{
    const QString path = m_params.value(QStringLiteral("Database"));
    if (path.isEmpty())
        fail(QStringLiteral("Cannot open the database: no database file given (parameter Database)"));
    const QFileInfo info(path);
    if (!info.isFile())
        fail(QStringLiteral("Cannot open the database \"%1\": the file does not exist").arg(path));
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        fail(QStringLiteral("Cannot open the database: the Qt SQLite driver (QSQLITE) is not installed"));
    QSqlDatabase db = registeredDatabase(QStringLiteral("QSQLITE"));
    // mode=rw: open the existing file, never create one.
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    url.setQuery(QStringLiteral("mode=rw"));
    // Encoding keeps characters with a meaning in a URI inside the path: a file a#1.db is passed
    // as a%231.db.
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    // QSQLITE_OPEN_URI makes SQLite read the name as a URI; without it mode=rw would be taken as
    // part of a file name. The timeout is in milliseconds.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeout));
    if (!db.open())
        fail(QStringLiteral("Cannot open the database \"%1\": %2").arg(path, sqlErrorText(db.lastError())));
}

// With a fetch size of 50 the option reads OCI_ATTR_PREFETCH_ROWS=50; zero or less passes no
// option and leaves the driver's default.
void Connection::openOracle()
{
    // Rows come in batches of the fetch size rather than one round trip each.
    openServer(QStringLiteral("QOCI"), QStringLiteral("Oracle"),
               m_fetchSize > 0 ? QStringLiteral("OCI_ATTR_PREFETCH_ROWS=%1").arg(m_fetchSize) : QString());
}

void Connection::openOdbc()
{
    // Database is a data source name or a whole ODBC connection string; the driver behind it
    // (Oracle's own) takes the library's Oracle SQL as it stands.
    openServer(QStringLiteral("QODBC"), QStringLiteral("ODBC"), QString());
}

void Connection::openServer(const QString& driver, const QString& kind, const QString& options)
{
    // Tested before registeredDatabase(), so a missing plugin adds no entry to Qt's list.
    if (!QSqlDatabase::isDriverAvailable(driver))
        fail(QStringLiteral("Cannot connect: the %1 database driver (Qt plugin %2) is not installed "
                            "on this machine")
                 .arg(kind, driver));
    QSqlDatabase db = registeredDatabase(driver);
    db.setDatabaseName(m_params.value(QStringLiteral("Database")));
    db.setUserName(m_params.value(QStringLiteral("User_Name")));
    db.setPassword(m_params.value(QStringLiteral("Password")));
    db.setConnectOptions(options);
    // The result is kept so that the password is cleared after a failure too, before fail()
    // throws.
    const bool ok = db.open();
    db.setPassword(QString()); // no copy of it stays with the driver's settings
    if (!ok)
        fail(QStringLiteral("Cannot connect to \"%1\": %2")
                 .arg(m_params.value(QStringLiteral("Database")), sqlErrorText(db.lastError())));
}

void Connection::closeDriver()
{
    // Statements die with their connection; close them first.
    const QSet<Query*> queries = m_openQueries;
    // The loop runs over a copy, so a query that takes itself out of m_openQueries while closing
    // cannot disturb it.
    for (Query* q : queries)
        q->close();
    m_openQueries.clear();
    if (m_registered)
        database().close();
}

void Connection::close()
{
    // Noted first, so that closing a closed connection emits nothing.
    const bool wasOpen = m_open;
    m_open = false;
    closeDriver();
    if (wasOpen)
        emit disconnected();
}

bool Connection::isConnectionLost(const QSqlError& error) const
{
    if (!m_open)
        return false;
    // The driver's own state counts for every kind of connection; the error code is consulted only
    // for the server drivers, as SQLite numbers its errors differently.
    if (!database().isOpen())
        return true;
    return !isSqlite() && isOracleLostCode(error.nativeErrorCode());
}

void Connection::reconnect()
{
    // The same parameters and hooks serve again. If open() throws, the connection stays closed.
    close();
    open();
}

} // namespace r14::db
