/*
 * Fills a scratch database for each test through plain SQLite, then puts a Connection on the same
 * file, so the test data does not depend on the code under test. The file is written before conn
 * is made, and conn is handed over closed.
 */
#include "db_fixture.h"

#include "platform/db/value_convert.h"

#include <sqlite3.h>

namespace r14::db::test {

void execSqlite(const QString& file, const QString& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // Copied before the buffer is freed, and asserted only after closing, because a failed
    // ASSERT_EQ returns at once.
    const QString message = error ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message.toStdString();
}

void DbFixture::SetUp()
{
    file = dir.file(QStringLiteral("host.db"));
    // The quotes make the dot part of the table name; unquoted, SQLite would take QORVA_VEN for a
    // schema.
    execSqlite(file, QStringLiteral(
        "CREATE TABLE \"QORVA_VEN.PEDIDO\" (SEQUENCIAL_PEDIDO NUMBER(10), CLIENTE VARCHAR2(40),"
        " VALOR NUMBER(12,2), QTD NUMBER(3), DATA_PEDIDO DATE);"
        "INSERT INTO \"QORVA_VEN.PEDIDO\" VALUES (1, 'Frigo Sul', 10.5, 3, '2019-03-05 00:00:00');"
        "INSERT INTO \"QORVA_VEN.PEDIDO\" VALUES (2, NULL, 7, 12, '2019-03-06 14:07:09');"));
    conn = newConnection();
}

std::unique_ptr<Connection> DbFixture::newConnection() const
{
    auto c = std::make_unique<Connection>();
    c->setDriverId(QStringLiteral("SQLite"));
    c->params().setValue(QStringLiteral("Database"), file);
    c->params().setValue(QStringLiteral("User_Name"), QStringLiteral("scott"));
    c->params().setValue(QStringLiteral("Password"), QStringLiteral("s3cret-pw"));
    return c;
}

QString DbFixture::scalar(const QString& sql)
{
    Query q(*conn);
    q.setText(sql);
    q.open();
    if (q.eof())
        return QStringLiteral("<no row>");
    const QVariant v = q.value(0);
    return v.isNull() ? QStringLiteral("<NULL>") : valueText(v);
}

} // namespace r14::db::test
