// Queries run on a second session, on a thread of their own: the session starts as the first
// one is now (hooks and replay), the rows and their declared types arrive whole, each query's
// as soon as it is done, and a run that fails or is cancelled hands nothing over and leaves the
// caller's dataset alone.

#include "db_fixture.h"

#include "platform/db/background_query.h"
#include "platform/db/mem_dataset.h"
#include "platform/db/value_convert.h"
#include "platform/db/while_waiting.h"

#include <QFile>
#include <QThread>

#include <atomic>
#include <vector>

namespace r14::db::test {

namespace {

class BackgroundQueryTest : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        // A per-session table: each session sees only what its own hooks wrote into it.
        conn->setAfterConnect([this](Connection& c) {
            sessions.fetch_add(1);
            Query q(c);
            q.setText(QStringLiteral("CREATE TEMP TABLE SESSAO (NOTA VARCHAR2(20))"));
            q.execute();
            q.setText(QStringLiteral("INSERT INTO SESSAO VALUES ('conectada')"));
            q.execute();
        });
        conn->open();
        conn->setSessionReplay([](Connection& c) {
            Query q(c);
            q.setText(QStringLiteral("INSERT INTO SESSAO VALUES ('repetida')"));
            q.execute();
        });
    }

    std::atomic<int> sessions = 0;
};

// One line a row, cells between bars: readable when a comparison fails.
std::string rowsOf(const MemDataset& data)
{
    QStringList rows;
    for (int r = 0; r < data.recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < data.fieldCount(); ++c)
            cells << (data.value(r, c).isNull() ? QStringLiteral("<NULL>") : valueText(data.value(r, c)));
        rows << cells.join(u'|');
    }
    return rows.join(u'\n').toStdString();
}

} // namespace

TEST_F(BackgroundQueryTest, LoadsOnASecondSessionThatStartsAsTheFirstIsNow)
{
    Query query(*conn);
    query.setText(QStringLiteral("SELECT P.SEQUENCIAL_PEDIDO, P.CLIENTE, P.DATA_PEDIDO, S.NOTA "
                                 "FROM QORVA_VEN.PEDIDO P, SESSAO S WHERE P.QTD >= :MINIMO "
                                 "ORDER BY S.NOTA, P.SEQUENCIAL_PEDIDO"));
    query.param(QStringLiteral("MINIMO")).setAsInteger(3);
    MemDataset target;
    target.setFieldType(QStringLiteral("SEQUENCIAL_PEDIDO"), FieldType::Float);

    BackgroundQuery background(*conn, {BackgroundQuery::job(query, target)});
    ASSERT_TRUE(background.takeRows(0, target)) << qPrintable(background.error(0));
    EXPECT_EQ(sessions.load(), 2);
    EXPECT_TRUE(target.isOpen());
    EXPECT_EQ(target.recNo(), 0);
    EXPECT_EQ(target.field(0).type(), FieldType::Float);
    EXPECT_EQ(target.fieldByName(QStringLiteral("DATA_PEDIDO")).type(), FieldType::DateTime);
    const std::string first = "1|Frigo Sul|2019-03-05 00:00:00|conectada\n"
                              "2|<NULL>|2019-03-06 14:07:09|conectada";
    EXPECT_EQ(rowsOf(target), first + "\n1|Frigo Sul|2019-03-05 00:00:00|repetida\n"
                                      "2|<NULL>|2019-03-06 14:07:09|repetida");

    // The same statement on the first session: its own session table, its own rows.
    MemDataset here;
    here.setFieldType(QStringLiteral("SEQUENCIAL_PEDIDO"), FieldType::Float);
    here.open(query);
    EXPECT_EQ(rowsOf(here), first);
}

TEST_F(BackgroundQueryTest, AFailedRunHandsNothingOverAndSaysWhy)
{
    struct Case
    {
        const char* name;
        QString sql;
        bool moveTheFile;
        const char* reason;
    };
    std::vector<Case> cases{{"statement", QStringLiteral("SELECT * FROM QORVA_VEN.NAO_EXISTE"), false, "ORA-00942"}};
#ifndef Q_OS_WIN // Windows moves no file that a session holds open
    cases.push_back({"no second session", QStringLiteral("SELECT * FROM QORVA_VEN.PEDIDO"), true, "does not exist"});
#endif
    const QString away = file + QStringLiteral(".away");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemDataset target;
        Query earlier(*conn);
        earlier.setText(QStringLiteral("SELECT 'antes' AS NOTA FROM DUAL"));
        target.open(earlier);
        if (c.moveTheFile) {
            ASSERT_TRUE(QFile::rename(file, away));
        }
        Query query(*conn);
        query.setText(c.sql);
        BackgroundQuery background(*conn, {BackgroundQuery::job(query, target)});
        EXPECT_FALSE(background.takeRows(0, target));
        EXPECT_TRUE(background.error(0).contains(QLatin1String(c.reason))) << qPrintable(background.error(0));
        EXPECT_EQ(rowsOf(target), "antes");
        if (c.moveTheFile) {
            ASSERT_TRUE(QFile::rename(away, file));
        }
    }
}

// The queries share one second session and arrive one by one: the first one's rows are there
// while the next one still runs, and cancelling stops that one and those not started.
TEST_F(BackgroundQueryTest, EachQueryArrivesWhenDoneAndCancellingStopsTheRest)
{
    Query quick(*conn);
    quick.setText(QStringLiteral("SELECT NOTA FROM SESSAO ORDER BY NOTA"));
    Query endless(*conn);
    endless.setText(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N "
                                   "WHERE I < 100000000000) SELECT COUNT(*) FROM N"));
    MemDataset first, second, third;
    BackgroundQuery background(*conn, {BackgroundQuery::job(quick, first), BackgroundQuery::job(endless, second),
                                       BackgroundQuery::job(quick, third)});
    ASSERT_TRUE(background.takeRows(0, first)) << qPrintable(background.error(0));
    EXPECT_EQ(rowsOf(first), "conectada\nrepetida");
    EXPECT_FALSE(background.takeRows(0, first)) << "taken once";
    QThread::msleep(50); // well into the endless statement, mostly
    EXPECT_TRUE(background.error(1).isEmpty()) << "still running";
    background.cancel();
    EXPECT_FALSE(background.takeRows(1, second));
    EXPECT_FALSE(background.takeRows(2, third));
    EXPECT_EQ(background.error(2), QStringLiteral("cancelled"));
    EXPECT_FALSE(second.isOpen());
    EXPECT_FALSE(third.isOpen());
    EXPECT_EQ(sessions.load(), 2) << "one second session for all the queries";
    // A cancelled run that is simply dropped ends as well.
    { BackgroundQuery dropped(*conn, {BackgroundQuery::job(endless, second)}); }
}

// While the caller waits for a query's rows its pump goes on (a window paints meanwhile): here
// it cancels after a few rounds, and the wait then ends as a cancelled query's does; what it
// throws ends the wait at once, the query stopped when its owner goes.
TEST_F(BackgroundQueryTest, WaitingForRowsPumpsTheCallersWorkUntilTheyCome)
{
    Query endless(*conn);
    endless.setText(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N "
                                   "WHERE I < 100000000000) SELECT COUNT(*) FROM N"));
    MemDataset rows;
    {
        BackgroundQuery background(*conn, {BackgroundQuery::job(endless, rows)});
        int pumps = 0;
        WhileWaiting pumping([&] {
            if (++pumps == 5)
                background.cancel();
        });
        EXPECT_FALSE(background.takeRows(0, rows));
        EXPECT_GE(pumps, 5);
        EXPECT_EQ(background.error(0), QStringLiteral("cancelled"));
    }
    struct Stop
    {
    };
    auto background = std::make_unique<BackgroundQuery>(*conn, std::vector{BackgroundQuery::job(endless, rows)});
    WhileWaiting pumping([] { throw Stop(); });
    EXPECT_THROW(background->takeRows(0, rows), Stop);
    background.reset(); // cancels and ends
    EXPECT_FALSE(rows.isOpen());
}

} // namespace r14::db::test
