#pragma once
// Test support: a copy of a small demo host database per test, and Global_Library connected
// to it through the embedded SQLite driver with the demo user and role password.

#include "support/temp_dir.h"

#include <QDateTime>
#include <QString>

namespace r14::db {
class Connection;
}

namespace r14::test {

// Installs the embedded host's stored objects on a connection (what the shared library and
// the r14 program register as the session module's installer).
void installEmbeddedHost(r14::db::Connection& connection);

// Path of a demo database built once per test program; copy it before changing it.
QString demoDatabaseTemplate();

class DemoSessionModule
{
public:
    // Copies the demo database and creates Global_Library (closed) for it.
    DemoSessionModule();
    ~DemoSessionModule();

    QString databasePath() const { return m_path; }
    r14::db::Connection& connection();

    // Sets the demo settings (user, password, role password) and opens the main connection.
    // `company` null: no "DEFAULT COMPANY" parameter.
    void connect(const char* company = "1");

    // Runs SQL on the file through a separate plain SQLite handle (no role, no dialect).
    void exec(const QString& sql) const;
    // Freezes the server clock (SYSDATE) at `when`.
    void setServerClock(const QDateTime& when) const;
    // QORVA.PKG_QORVA.GET_EMPRESA as the main connection's session sees it (null: NaN).
    double currentCompany();

private:
    TempDir m_dir;
    QString m_path;
};

} // namespace r14::test
