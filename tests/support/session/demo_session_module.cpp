/*
 * Gives each test its own host database by copying a template built once per process, then points
 * a new global library object at the copy. Constructing the module must come first, then
 * connect(), then anything that queries through connection(). exec() and setServerClock() bypass
 * that connection and change the same file directly, while currentCompany() asks the open session
 * itself.
 */
#include "session/demo_session_module.h"

#include "hostdb/demo_database.h"
#include "hostdb/host_connection.h"
#include "hostdb/sqlite_util.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "session/global_library.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace r14::test {

using r14::session::Global_Library;
using r14::session::TGlobal_Library;

void installEmbeddedHost(r14::db::Connection& connection)
{
    r14::hostdb::installHostObjects(connection);
}

QString demoDatabaseTemplate()
{
    static std::unique_ptr<TempDir> dir;
    static QString path;
    // The statics keep the folder alive until the process ends, so the path stays usable for each
    // later copy.
    if (path.isEmpty()) {
        dir = std::make_unique<TempDir>();
        path = dir->file("demo.db");
        r14::hostdb::DemoOptions options;
        options.quarters = 40;
        r14::hostdb::createDemoDatabase(path, options);
    }
    return path;
}

DemoSessionModule::DemoSessionModule()
    : m_path(m_dir.file("host.db"))
{
    EXPECT_TRUE(QFile::copy(demoDatabaseTemplate(), m_path));
    TGlobal_Library::setEmbeddedHostInstaller(&installEmbeddedHost);
    Global_Library = new TGlobal_Library;
}

DemoSessionModule::~DemoSessionModule()
{
    // Runs before the members are destroyed, so the library goes before m_dir removes the folder
    // that holds its database.
    delete Global_Library.data();
}

r14::db::Connection& DemoSessionModule::connection()
{
    return Global_Library->DBXConnection();
}

void DemoSessionModule::connect(const char* company)
{
    Global_Library->applyDeploymentSettings("SQLite", r14::hostdb::kDemoRolePassword);
    auto& params = connection().params();
    params.setValue("Database", m_path);
    params.setValue("User_Name", r14::hostdb::kDemoUser);
    params.setValue("Password", r14::hostdb::kDemoPassword);
    // A null company removes the parameter, so a value left by an earlier connect() cannot
    // survive.
    if (company)
        params.setValue("DEFAULT COMPANY", QString::fromUtf8(company));
    else
        params.remove("DEFAULT COMPANY");
    connection().open();
}

void DemoSessionModule::exec(const QString& sql) const
{
    r14::hostdb::SqliteDatabase db(m_path, r14::hostdb::SqliteDatabase::Mode::OpenExisting);
    r14::hostdb::execSql(db.handle(), sql);
}

void DemoSessionModule::setServerClock(const QDateTime& when) const
{
    // Deleting first leaves one row however often the clock is set.
    exec(QStringLiteral("DELETE FROM \"QORVA.FIXED_DATE\"; INSERT INTO \"QORVA.FIXED_DATE\"(VALOR) "
                        "VALUES ('%1')")
             .arg(when.toString("yyyy-MM-dd HH:mm:ss")));
}

double DemoSessionModule::currentCompany()
{
    r14::db::Query q(connection());
    q.setText("SELECT QORVA.PKG_QORVA.GET_EMPRESA AS E FROM DUAL");
    q.open();
    const QVariant v = q.value(0);
    // NaN compares unequal even to itself, so a test for "no company" needs std::isnan.
    return v.isNull() ? std::nan("") : v.toDouble();
}

} // namespace r14::test
