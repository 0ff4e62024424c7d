// Connecting: hook order, failures that leave the connection closed, reconnection after a lost
// connection, clear errors that never hold a password, SQLite's reasons for a file it cannot use,
// and the type-mapping rules.

#include "db_fixture.h"

#include "platform/db/db_error.h"
#include "platform/db/role.h"

#include <QFile>
#include <functional>

#include <QSqlDatabase>
#include <sqlite3.h>

namespace r14::db::test {

using ConnectionTest = DbFixture;

// The hooks write into a local list, so its final content gives both the order and the number of
// runs.
TEST_F(ConnectionTest, RunsHooksInOrderAroundTheOpen)
{
    QStringList calls;
    conn->setBeforeConnect([&](Connection& c) {
        calls << QStringLiteral("before");
        // The first hook runs before any handle exists, so it is the place for settings but not
        // for statements.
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
    // If this second call connected again, the list would hold six entries instead of three.
    conn->open(); // already open: nothing runs again
    EXPECT_TRUE(conn->isOpen());
    EXPECT_EQ(calls, (QStringList{"before", "init", "after"}));
}

// An exception leaving either kind of hook must reach the caller of open() and undo the half-made
// connection. Otherwise a session whose setup did not finish would look usable.
TEST_F(ConnectionTest, AFailingHookLeavesItClosedAndRaises)
{
    const struct
    {
        const char* where;
        bool inInitializer;
    } cases[] = {{"after-connect hook", false}, {"SQLite initializer", true}};
    for (const auto& c : cases) {
        // Hooks stay with their connection, so each case takes a fresh one. With a shared one, the
        // first case's after-connect hook would still be there in the second.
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
    // Counts completed connects: one for the explicit open(), and a second only if the query
    // reconnects.
    conn->setAfterConnect([&](Connection&) { ++connects; });
    conn->setAutoReconnect(true);
    conn->open();
    // Closes the Qt handle by name, behind the Connection's back. The false argument keeps
    // database() from opening the link while looking it up.
    QSqlDatabase::database(conn->connectionName(), false).close(); // the link drops underneath

    Query q(*conn);
    q.setText(QStringLiteral("SELECT COUNT(*) FROM QORVA_VEN.PEDIDO"));
    q.open();
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(connects, 2) << "the after-connect hook runs again on reconnection";

    // The same dropped link without automatic reconnection: the query must report it rather than
    // connect silently.
    conn->setAutoReconnect(false);
    QSqlDatabase::database(conn->connectionName(), false).close();
    EXPECT_THROW(q.open(), DbError);
}

// A text holding a secret keeps it whole while the query holds it, though each run's copies
// of it are overwritten: it runs again, and again after a reconnect.
TEST_F(ConnectionTest, AStatementHoldingASecretRunsAgainAndAfterAReconnect)
{
    // There is no conn->open() here: the first q.open() makes the connection itself.
    conn->setAutoReconnect(true);
    Query q(*conn);
    // The three parts join into a condition comparing the secret with a literal copy of it. If the
    // secret were lost or overwritten between runs, the condition would be false and the count 0
    // instead of 2, so the count itself proves the text is whole.
    q.setTextWithSecret(QStringLiteral("SELECT COUNT(*) FROM QORVA_VEN.PEDIDO WHERE 'S3CRET' = '"),
                        QStringLiteral("S3CRET"), QStringLiteral("'"));
    // First run, a plain second run, then a run whose link was closed just before it. The last one
    // has to send the statement again on a new session, from the text the query kept.
    for (const bool linkDrops : {false, false, true}) {
        if (linkDrops)
            QSqlDatabase::database(conn->connectionName(), false).close();
        q.open();
        EXPECT_EQ(q.value(0).toInt(), 2) << (linkDrops ? "after the reconnect" : "run again");
    }
    EXPECT_EQ(q.lines(), QStringList{QStringLiteral("SELECT COUNT(*) FROM QORVA_VEN.PEDIDO WHERE 'S3CRET' = 'S3CRET'")});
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
        // Debian's Qt here has no ODBC plugin, so the message names the missing driver; the
        // Windows build ships one, and the driver manager knows no data source "prod".
        {"ODBC", QStringLiteral("prod"),
         QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")) ? "Data source name not found" : "QODBC"},
        {"MySQL", QStringLiteral("prod"), "Unknown database driver id"},
    };
    for (const auto& c : cases) {
        // Built from nothing rather than by newConnection(), so the driver, database and password
        // set below are the only settings it has from this test.
        Connection other;
        other.setDriverId(QString::fromLatin1(c.driver));
        other.params().setValue(QStringLiteral("Database"), c.database);
        other.params().setValue(QStringLiteral("Password"), QStringLiteral("s3cret-pw"));
        try {
            other.open();
            // ADD_FAILURE does not end the test, so the remaining drivers are still tried.
            ADD_FAILURE() << c.driver << " opened";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.mentions))) << e.what();
            // Looks for only the first part of the password, so a message that cut it short would
            // be caught too.
            EXPECT_FALSE(e.message().contains(QLatin1String("s3cret"))) << e.what();
        }
        EXPECT_FALSE(other.isOpen());
    }
    // SQLite by default creates a file that is missing when asked to open it. A mistyped path
    // would then give an empty database instead of an error.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("missing.db")))) << "never created";
}

// Messages are built without the secret, so no text of the password can garble them or be
// read back from them, whatever the password is.
TEST_F(ConnectionTest, ConnectMessagesAreExactWhateverThePassword)
{
    const QString logonDenied = QStringLiteral("ORA-01017: invalid username/password; logon denied");
    const QString named = dir.file(QStringLiteral("segredo-base.db"));
    // Each password is also a piece of the message expected for it: the first three occur in the
    // logon text, the last in the file name. Blanking out the password in a finished message would
    // damage these texts, so the comparison below is for equality, not for a part.
    const struct
    {
        const char* password;
        QString database;
        QString expected;
    } cases[] = {
        {"o", file, logonDenied},
        {"logon", file, logonDenied},
        {"denied", file, logonDenied},
        {"segredo", named, QStringLiteral("Cannot open the database \"%1\": the file does not exist").arg(named)},
    };
    for (const auto& c : cases) {
        Connection other;
        other.setDriverId(QStringLiteral("SQLite"));
        other.params().setValue(QStringLiteral("Database"), c.database);
        other.params().setValue(QStringLiteral("Password"), QString::fromLatin1(c.password));
        // With the existing file the open gets as far as this initializer, which supplies the
        // logon error. With the missing file the open fails earlier, so the message about the file
        // is the one that arrives.
        other.addSqliteInitializer([](sqlite3*, Connection&) { throw DbError(oracleErrorText(1017)); });
        try {
            other.open();
            ADD_FAILURE() << c.password << ": opened";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), c.expected) << c.password;
        }
    }
}

namespace {

// A role function on the scratch database: refuses every password with `message`, where
// "%1" stands for the password it was given (a careless function that repeats it).
void installRoleFunction(Connection& conn, const QByteArray& message)
{
    conn.addSqliteInitializer([message](sqlite3* handle, Connection&) {
        // SQLite owns the QByteArray made here and frees it through the last callback, when the
        // function is dropped or if registering it fails. The initializer keeps its own copy of
        // the message, so each open can register anew.
        sqlite3_create_function_v2(
            handle, "ORA_SET_ROLE", 2, SQLITE_UTF8, new QByteArray(message),
            [](sqlite3_context* ctx, int, sqlite3_value** argv) {
                // Works on a copy, so the stored message keeps its "%1" for the next call.
                QByteArray text = *static_cast<const QByteArray*>(sqlite3_user_data(ctx));
                text.replace("%1", reinterpret_cast<const char*>(sqlite3_value_text(argv[1])));
                // SQLite copies the error text before returning, so the local buffer may end with
                // the callback. The -1 makes it read up to the terminating zero.
                sqlite3_result_error(ctx, text.constData(), -1);
            },
            nullptr, nullptr, [](void* p) { delete static_cast<QByteArray*>(p); });
    });
}

} // namespace

TEST_F(ConnectionTest, RoleMessagesNeverEchoTheStatement)
{
    const QString refused = QStringLiteral("ORA-01979: missing or invalid password for role 'QORVA_USER'");
    // The function's error text can hold the password, so enableRole must pick its message by the
    // kind of error and not pass the text on. For example, the password S makes the function say
    // near "S": syntax error, and the caller gets the ORA-00900 text naming only the role. Only
    // SQLite's own fixed wording comes through unchanged.
    const struct
    {
        const char* why;
        const char* password;
        QByteArray functionSays; // empty: the function is never reached
        QString expected;
    } cases[] = {
        {"one-letter password inside the role's name", "E",
         "ORA-01979: missing or invalid password for role 'QORVA_USER'", refused},
        {"a function that repeats the password", "Segredo123", "ORA-01979: wrong password %1", refused},
        {"a syntax error quoting the statement", "S", "near \"%1\": syntax error",
         QStringLiteral("ORA-00900: cannot enable role 'QORVA_USER'")},
        {"a plain error of the driver quoting it", "S", "bad password %1",
         QStringLiteral("Cannot enable role 'QORVA_USER': the statement failed")},
        {"SQLite's fixed words pass", "S", "database is locked", QStringLiteral("database is locked")},
        {"a password that would change the statement", "x'); DROP", {},
         QStringLiteral("ORA-00988: missing or invalid password(s)")},
    };
    for (const auto& c : cases) {
        conn = newConnection();
        int calls = 0;
        // Initializers run once per connect, so this counts how often enableRole opened the closed
        // connection.
        conn->addSqliteInitializer([&calls](sqlite3*, Connection&) { ++calls; });
        if (!c.functionSays.isEmpty())
            installRoleFunction(*conn, c.functionSays);
        try {
            enableRole(*conn, QStringLiteral("QORVA_USER"), QString::fromLatin1(c.password));
            ADD_FAILURE() << c.why << ": the role was enabled";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), c.expected) << c.why;
        }
        // The password that would end the quoted text early is refused before any connect, hence
        // 0. The other cases connect once and fail in the statement.
        EXPECT_EQ(calls, c.functionSays.isEmpty() ? 0 : 1) << c.why;
    }
}

// A file SQLite cannot use is refused at the open, with SQLite's own reason.
TEST_F(ConnectionTest, UnusableDatabaseFilesGiveSqlitesReason)
{
    const auto overwrite = [](QFile& f, qint64 at, const QByteArray& bytes) {
        f.seek(at);
        f.write(bytes);
    };
    // The damage is placed by the file layout. 50 bytes is half of SQLite's 100-byte header; 4096
    // bytes leaves one page while the header counts more; and overwriting bytes 3896 to 4095 hits
    // the end of the first page, where SQLite stores the schema's rows.
    const struct
    {
        const char* why;
        std::function<void(QFile&)> damage;
        const char* reason;
    } cases[] = {
        {"another program's file", [&](QFile& f) {
             // Emptied first, because writing over the start alone would leave the real pages
             // behind the new bytes.
             f.resize(0);
             overwrite(f, 0, QByteArray("%PDF-1.4\n").append(3000, 'x'));
         }, "file is not a database"},
        {"cut inside the header", [](QFile& f) { f.resize(50); }, "database disk image is malformed"},
        {"cut after the first page", [](QFile& f) { f.resize(4096); }, "database disk image is malformed"},
        {"a damaged schema page", [&](QFile& f) { overwrite(f, 4096 - 200, QByteArray(200, '\xff')); },
         "database disk image is malformed"},
    };
    const QString damaged = dir.file(QStringLiteral("damaged.db"));
    for (const auto& c : cases) {
        // QFile::copy refuses to replace an existing file, so the previous case's copy has to go
        // first. In the first pass there is nothing to remove, and the result is ignored.
        QFile::remove(damaged);
        ASSERT_TRUE(QFile::copy(file, damaged));
        QFile f(damaged);
        // ReadWrite keeps the content; WriteOnly alone would truncate the file before the damage
        // is done.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        c.damage(f);
        // Closing flushes the buffered writes, so SQLite reads the damaged bytes and not the
        // intact copy.
        f.close();
        conn = newConnection();
        conn->params().setValue(QStringLiteral("Database"), damaged);
        try {
            conn->open();
            ADD_FAILURE() << c.why << ": opened";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Cannot open the database \"%1\": %2").arg(damaged, c.reason))
                << c.why;
        }
        EXPECT_FALSE(conn->isOpen()) << c.why;
    }
}

TEST_F(ConnectionTest, ADatabaseLockedPastTheWaitSaysSo)
{
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &holder), SQLITE_OK);
    // An exclusive transaction keeps out readers as well as writers when the database uses a
    // rollback journal, so even an open that only reads is blocked.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The lock is released further down on this same thread, so waiting cannot succeed: the
    // timeout has to expire for open() to return at all.
    conn->setBusyTimeout(50);
    // sqlite3_open alone does not read the file and would not notice the lock. The error shows
    // that open() also touches the content.
    try {
        conn->open();
        ADD_FAILURE() << "opened a database another program holds";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cannot open the database \"%1\": database is locked").arg(file));
    }
    // The same Connection is then opened again, so a failed attempt must leave nothing behind that
    // prevents a retry.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_NO_THROW(conn->open()) << "usable once the lock is gone";
}

TEST_F(ConnectionTest, MapRulesDecideTheDeliveredKinds)
{
    // The session's rules: decimals with a fraction as float, small whole numbers as small
    // integers, dates as time stamps.
    conn->addMapRule({SourceKind::FmtBcd, 0, 38, 1, 38, FieldType::Float});
    // The ranges of the three Bcd rules meet without overlapping (0 to 2, 3 to 4, 5 to 8), so no
    // number matches two of them and their order does not matter.
    conn->addMapRule({SourceKind::Bcd, 0, 2, 0, 0, FieldType::SmallInt});
    conn->addMapRule({SourceKind::Bcd, 3, 4, 0, 0, FieldType::SmallInt});
    conn->addMapRule({SourceKind::Bcd, 5, 8, 0, 0, FieldType::Integer});
    conn->addMapRule({SourceKind::DateTime, -1, -1, -1, -1, FieldType::DateTime});
    Query q(*conn);
    q.setText(QStringLiteral("SELECT SEQUENCIAL_PEDIDO, CLIENTE, VALOR, QTD, DATA_PEDIDO, 1 + 1 N "
                             "FROM QORVA_VEN.PEDIDO ORDER BY SEQUENCIAL_PEDIDO"));
    q.open();
    // In the order of the SELECT list. The last column is an expression, which has no declared
    // type in SQLite, and it still arrives as Integer.
    const FieldType expected[] = {FieldType::Integer, FieldType::String, FieldType::Float,
                                  FieldType::SmallInt, FieldType::DateTime, FieldType::Integer};
    for (int i = 0; i < q.fieldCount(); ++i)
        EXPECT_EQ(q.fieldType(i), expected[i]) << q.fieldName(i).toStdString();
    // Read right after open(), which already stands on the first row. SmallInt is only the field's
    // kind: its value travels as an ordinary int.
    EXPECT_EQ(q.value(QStringLiteral("VALOR")).typeId(), QMetaType::Double);
    EXPECT_EQ(q.value(QStringLiteral("QTD")).typeId(), QMetaType::Int);
    // Moves to order 2, whose client is NULL. As text it reads as empty, so only isNull() tells it
    // from an empty name.
    q.next();
    EXPECT_TRUE(q.isNull(QStringLiteral("CLIENTE")));
    EXPECT_EQ(q.asString(QStringLiteral("CLIENTE")), QString());
}

TEST(ConnectionParamsTest, NamesIgnoreCaseAndKeepOrder)
{
    ConnectionParams p;
    p.setValue(QStringLiteral("Database"), QStringLiteral("a"));
    p.setValue(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("12"));
    // Replaces the first entry's value but keeps its spelling and place: the names still begin
    // with "Database", while the value is now "b".
    p.setValue(QStringLiteral("database"), QStringLiteral("b"));
    EXPECT_EQ(p.value(QStringLiteral("DATABASE")), QStringLiteral("b"));
    EXPECT_EQ(p.names(), (QStringList{"Database", "DEFAULT COMPANY"}));
    // A copy is independent: removing a name from it leaves the original as it was.
    ConnectionParams copy = p;
    copy.remove(QStringLiteral("default company"));
    EXPECT_FALSE(copy.contains(QStringLiteral("DEFAULT COMPANY")));
    EXPECT_TRUE(p.contains(QStringLiteral("DEFAULT COMPANY")));
    // An absent name gives an empty string instead of an error, so contains() is needed to tell it
    // from an empty value.
    EXPECT_EQ(p.value(QStringLiteral("absent")), QString());
}

} // namespace r14::db::test
