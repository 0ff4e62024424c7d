#pragma once
// TGlobal_Library: the library's session module. It owns the two database connections and
// prepares every new session of the main one so the host's packages and the report queries
// work (application role, language parameters, current company).
//
// Supported: the main connection DBXConnection (fetch size 300, automatic reconnection, the
// type-mapping rules the report queries rely on, session set-up after every connect); the
// second connection SQLconectionThreads, which copies the main one's settings before it
// connects and is opened by nothing in this library; SetEmpresa; SaveLog, a daily text log in
// "LogPDV" beside the host's executable. The role password and the driver are deployment
// settings applied with applyDeploymentSettings(); the password is only ever sent inside the
// role statement. With the embedded SQLite driver the host database's stored objects are
// installed on both connections through the installer registered with
// setEmbeddedHostInstaller() (the shared library and the r14 program register it).
//
// Recipe: Global_Library = new TGlobal_Library(owner); Global_Library->applyDeploymentSettings
// (...); set DBXConnection().params() and open it; every query of the library runs on it.

#include "platform/db/connection.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace r14::session {

class TGlobal_Library : public QObject
{
    Q_OBJECT

public:
    using EmbeddedHostInstaller = std::function<void(r14::db::Connection&)>;

    explicit TGlobal_Library(QObject* owner = nullptr);
    ~TGlobal_Library() override;

    r14::db::Connection& DBXConnection() { return *m_dbxConnection; }
    r14::db::Connection& SQLconectionThreads() { return *m_sqlConectionThreads; }

    // driverId "Ora", "ODBC" or "SQLite". The role password must be upper-case letters and digits
    // (it is spliced into the role statement, which takes no bound parameters); throws
    // LibraryError otherwise, without repeating it. Empty means "not configured" and fails
    // the next connect with a clear message. True when either differs from what was applied.
    bool applyDeploymentSettings(const QString& driverId, const QString& rolePassword);

    void SetEmpresa(double codigo_empresa);
    void SaveLog(const QString& msg, const QString& Nome);

    // Event handlers, public so the connections' hooks and tests reach them.
    void DBXConnectionAfterConnect(r14::db::Connection& connection);
    void SQLconectionThreadsBeforeConnect(r14::db::Connection& connection);
    void FormCreate();

    static void setEmbeddedHostInstaller(EmbeddedHostInstaller installer);

private:
    void installEmbeddedHost(r14::db::Connection& connection);
    void installSessionSetup();
    // Role, language settings and the company of DEFAULT COMPANY, on a new session.
    static void setUpSession(r14::db::Connection& connection, const QString& rolePassword);

    r14::db::Connection* m_dbxConnection;
    r14::db::Connection* m_sqlConectionThreads;
    QString m_rolePassword;
    bool m_embeddedInstalled = false;
};

// The session module instance; cleared when it is freed.
extern QPointer<TGlobal_Library> Global_Library;

// Global_Library, or LibraryError when it does not exist (not loaded or already released).
TGlobal_Library& globalLibrary();

} // namespace r14::session
