// A read held on one session: with a rollback journal no other session can commit while it
// lasts, so every session that reads meanwhile reads one state; with a write-ahead log a
// writer commits and the hold says that it does not cover other sessions, nor inside a
// transaction of the session.

#include "db_fixture.h"

#include "platform/db/read_hold.h"

#include <sqlite3.h>

namespace r14::db::test {

TEST_F(DbFixture, AReadHoldKeepsWritersOffUnlessTheFileHasAWriteAheadLog)
{
    execSqlite(file, QStringLiteral("CREATE TABLE T (N INTEGER)"));
    for (const bool wal : {false, true}) {
        SCOPED_TRACE(wal ? "write-ahead log" : "rollback journal");
        if (wal)
            execSqlite(file, QStringLiteral("PRAGMA journal_mode = WAL"));
        conn->open();
        sqlite3* writer = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &writer), SQLITE_OK);
        const auto write = [&] { return sqlite3_exec(writer, "INSERT INTO T VALUES (1)", nullptr, nullptr, nullptr); };
        {
            ReadHold hold(*conn);
            EXPECT_EQ(hold.coversOtherSessions(), !wal);
            EXPECT_EQ(write(), wal ? SQLITE_OK : SQLITE_BUSY);
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T")), "0")
                << "the session reads what it read when the hold began";
        }
        EXPECT_EQ(write(), SQLITE_OK) << "the hold has ended";
        {
            sqlite3_exec(conn->sqliteHandle(), "BEGIN; INSERT INTO T VALUES (2)", nullptr, nullptr, nullptr);
            ReadHold hold(*conn);
            EXPECT_FALSE(hold.coversOtherSessions()) << "others do not see this session's own writes";
        }
        sqlite3_exec(conn->sqliteHandle(), "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(writer);
        conn->close();
        execSqlite(file, QStringLiteral("DELETE FROM T"));
    }
}

} // namespace r14::db::test
