// Connecting: hook order, failures that leave the connection closed, reconnection after a lost
// connection, clear errors without the password, and the type-mapping rules.

#include "db_fixture.h"

#include "platform/db/db_error.h"

#include <QSqlDatabase>
#include <sqlite3.h>

namespace r14::db::test {

using ConnectionTest = DbFixture;

TEST_F(ConnectionTest, RunsHooksInOrderAroundTheOpen)
{
    QStringList calls;
    conn->setBeforeConnect([&](Connection& c) {
        calls << QStringLiteral("before");
        EXPECT_FALSE(c.isOpen());
    });
    conn->addSqliteInitializer([&](sqlite3* handle, Connection&) {
        calls << QStringLiteral("init");
        EXPECT_NE(handle, nullptr);
    });
    conn->setAfterConnect([&](Connection& c) {
        calls << QStringLiteral("after");
        Query q(c); // statements already work in the hook
        q.setText(QStringLiteral("SELECT COUNT(*) FROM QORVA_VEN.PEDIDO"));
        q.open();
        EXPECT_EQ(q.value(0).toInt(), 2);
    });
    conn->open();
    conn->open(); // already open: nothing runs again
    EXPECT_TRUE(conn->isOpen());
    EXPECT_EQ(calls, (QStringList{"before", "init", "after"}));
}

TEST_F(ConnectionTest, AFailingHookLeavesItClosedAndRaises)
{
    const struct
    {
        const char* where;
        bool inInitializer;
    } cases[] = {{"after-connect hook", false}, {"SQLite initializer", true}};
    for (const auto& c : cases) {
        conn = newConnection();
        if (c.inInitializer)
            conn->addSqliteInitializer([](sqlite3*, Connection&) {
                throw DbError(QStringLiteral("ORA-01017: invalid username/password; logon denied"));
            });
        else
            conn->setAfterConnect([](Connection& c) {
                Query q(c);
                q.setText(QStringLiteral("SET ROLE QORVA_USER IDENTIFIED BY X")); // no such function here
                q.execute();
            });
        EXPECT_THROW(conn->open(), DbError) << c.where;
        EXPECT_FALSE(conn->isOpen()) << c.where;
    }
}

TEST_F(ConnectionTest, ReconnectsOnceWhenTheConnectionWasLost)
{
    int connects = 0;
    conn->setAfterConnect([&](Connection&) { ++connects; });
    conn->setAutoReconnect(true);
    conn->open();
    QSqlDatabase::database(conn->connectionName(), false).close(); // the link drops underneath

    Query q(*conn);
    q.setText(QStringLiteral("SELECT COUNT(*) FROM QORVA_VEN.PEDIDO"));
    q.open();
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(connects, 2) << "the after-connect hook runs again on reconnection";

    conn->setAutoReconnect(false);
    QSqlDatabase::database(conn->connectionName(), false).close();
    EXPECT_THROW(q.open(), DbError);
}

TEST_F(ConnectionTest, ConnectErrorsAreClearAndNeverShowThePassword)
{
    const struct
    {
        const char* driver;
        QString database;
        const char* mentions;
    } cases[] = {
        {"SQLite", dir.file(QStringLiteral("missing.db")), "does not exist"},
        {"SQLite", QString(), "no database file"},
        {"Ora", QStringLiteral("prod"), "QOCI"},
        {"Odbc", QStringLiteral("prod"), "Unknown database driver id"},
    };
    for (const auto& c : cases) {
        Connection other;
        other.setDriverId(QString::fromLatin1(c.driver));
        other.params().setValue(QStringLiteral("Database"), c.database);
        other.params().setValue(QStringLiteral("Password"), QStringLiteral("s3cret-pw"));
        try {
            other.open();
            ADD_FAILURE() << c.driver << " opened";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.mentions))) << e.what();
            EXPECT_FALSE(e.message().contains(QLatin1String("s3cret"))) << e.what();
        }
        EXPECT_FALSE(other.isOpen());
    }
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("missing.db")))) << "never created";
}

TEST_F(ConnectionTest, RoleErrorsNeverShowTheRolePassword)
{
    // A careless role function that repeats the password it was given.
    conn->addSqliteInitializer([](sqlite3* handle, Connection&) {
        sqlite3_create_function_v2(
            handle, "ORA_SET_ROLE", 2, SQLITE_UTF8, nullptr,
            [](sqlite3_context* ctx, int, sqlite3_value** argv) {
                const QByteArray text = "ORA-01979: wrong password "
                    + QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])));
                sqlite3_result_error(ctx, text.constData(), -1);
            },
            nullptr, nullptr, nullptr);
    });
    Query q(*conn);
    q.setText(QStringLiteral("SET ROLE QORVA_USER IDENTIFIED BY Segredo123"));
    try {
        q.execute();
        ADD_FAILURE() << "the role was enabled";
    } catch (const DbError& e) {
        EXPECT_EQ(e.oracleCode(), 1979);
        EXPECT_FALSE(e.message().contains(QLatin1String("Segredo123"))) << e.what();
    }
}

TEST_F(ConnectionTest, MapRulesDecideTheDeliveredKinds)
{
    // The session's rules: decimals with a fraction as float, small whole numbers as small
    // integers, dates as time stamps.
    conn->addMapRule({SourceKind::FmtBcd, 0, 38, 1, 38, FieldType::Float});
    conn->addMapRule({SourceKind::Bcd, 0, 2, 0, 0, FieldType::SmallInt});
    conn->addMapRule({SourceKind::Bcd, 3, 4, 0, 0, FieldType::SmallInt});
    conn->addMapRule({SourceKind::Bcd, 5, 8, 0, 0, FieldType::Integer});
    conn->addMapRule({SourceKind::DateTime, -1, -1, -1, -1, FieldType::DateTime});
    Query q(*conn);
    q.setText(QStringLiteral("SELECT SEQUENCIAL_PEDIDO, CLIENTE, VALOR, QTD, DATA_PEDIDO, 1 + 1 N "
                             "FROM QORVA_VEN.PEDIDO ORDER BY SEQUENCIAL_PEDIDO"));
    q.open();
    const FieldType expected[] = {FieldType::Integer, FieldType::String, FieldType::Float,
                                  FieldType::SmallInt, FieldType::DateTime, FieldType::Integer};
    for (int i = 0; i < q.fieldCount(); ++i)
        EXPECT_EQ(q.fieldType(i), expected[i]) << q.fieldName(i).toStdString();
    EXPECT_EQ(q.value(QStringLiteral("VALOR")).typeId(), QMetaType::Double);
    EXPECT_EQ(q.value(QStringLiteral("QTD")).typeId(), QMetaType::Int);
    q.next();
    EXPECT_TRUE(q.isNull(QStringLiteral("CLIENTE")));
    EXPECT_EQ(q.asString(QStringLiteral("CLIENTE")), QString());
}

TEST(ConnectionParamsTest, NamesIgnoreCaseAndKeepOrder)
{
    ConnectionParams p;
    p.setValue(QStringLiteral("Database"), QStringLiteral("a"));
    p.setValue(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("12"));
    p.setValue(QStringLiteral("database"), QStringLiteral("b"));
    EXPECT_EQ(p.value(QStringLiteral("DATABASE")), QStringLiteral("b"));
    EXPECT_EQ(p.names(), (QStringList{"Database", "DEFAULT COMPANY"}));
    ConnectionParams copy = p;
    copy.remove(QStringLiteral("default company"));
    EXPECT_FALSE(copy.contains(QStringLiteral("DEFAULT COMPANY")));
    EXPECT_TRUE(p.contains(QStringLiteral("DEFAULT COMPANY")));
    EXPECT_EQ(p.value(QStringLiteral("absent")), QString());
}

} // namespace r14::db::test
