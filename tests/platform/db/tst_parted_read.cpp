// A UNION ALL statement read in its parts: the rows are the whole statement's, in its order,
// every way it is read; the second session reads every other part when it can be had and the
// hold covers it, the caller's session reads the rest and whatever the second one could not;
// statements that follow the parts are handed over from the second session.

#include "db_fixture.h"

#include "platform/db/db_error.h"
#include "platform/db/parted_read.h"


namespace r14::db::test {

namespace {

class PartedReadTest : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        execSqlite(file, QStringLiteral("CREATE TABLE T (N INTEGER); INSERT INTO T VALUES (2), (1), (2)"));
        // Each session says which it is: the replay runs on the second session alone.
        conn->setAfterConnect([](Connection& c) {
            Query q(c);
            q.setText(QStringLiteral("CREATE TEMP TABLE SESSAO (NOTA VARCHAR2(20))"));
            q.execute();
            q.setText(QStringLiteral("INSERT INTO SESSAO VALUES ('main')"));
            q.execute();
        });
        openSession();
    }

    void openSession()
    {
        conn->open();
        conn->setSessionReplay([](Connection& c) {
            Query q(c);
            q.setText(QStringLiteral("UPDATE SESSAO SET NOTA = 'second'"));
            q.execute();
        });
    }

    static QString part(int number)
    {
        return QStringLiteral("SELECT DISTINCT %1 PARTE, T.N, S.NOTA FROM T, SESSAO S WHERE T.N >= :MINIMO")
            .arg(number);
    }
};

// Part, number and the session that read it, one row a line.
std::string rowsOf(const MemDataset& rows)
{
    QStringList lines;
    for (int r = 0; r < rows.recordCount(); ++r)
        lines << QStringLiteral("%1 %2 %3").arg(rows.value(r, 0).toString(), rows.value(r, 1).toString(),
                                                rows.value(r, 2).toString());
    return lines.join(u'\n').toStdString();
}

std::string expectedRows(const char* part2Session)
{
    return QStringLiteral("1 2 main\n1 1 main\n2 2 %1\n2 1 %1\n3 2 main\n3 1 main")
        .arg(QLatin1String(part2Session))
        .toStdString();
}

} // namespace

TEST_F(PartedReadTest, ReadsEveryOtherPartOnASecondSessionOrElseAllOnTheCallersOne)
{
    struct Case
    {
        const char* name;
        bool partsOnTwoSessions;
        bool secret;        // the text traced with a secret: read whole
        bool refuseLogons;  // no second session to be had
        bool writeAheadLog; // each session would read a state of its own
        const char* part2Session;
    };
    const Case cases[] = {
        {"two sessions", true, false, false, false, "second"},
        {"turned off", false, false, false, false, "main"},
        {"traced with a secret", true, true, false, false, "main"},
        {"no second session to be had", true, false, true, false, "main"},
        {"write-ahead log", true, false, false, true, "main"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.writeAheadLog) {
            conn->close();
            execSqlite(file, QStringLiteral("PRAGMA journal_mode = WAL"));
            openSession();
        }
        Query query(*conn);
        const QString text = QStringLiteral("SELECT * FROM (\n%1\nUNION ALL\n%2\nUNION ALL\n%3\n)")
                                 .arg(part(1), part(2), part(3));
        if (c.secret)
            query.setTextWithSecret(text, QStringLiteral(" "));
        else
            query.setText(text);
        query.param(QStringLiteral("MINIMO")).setAsInteger(1);
        // The open session is not asked again; a new one is refused, as a server refuses a
        // logon past its limit (an open database file cannot be moved away on Windows).
        if (c.refuseLogons)
            conn->setBeforeConnect([](Connection&) { throw DbError(QStringLiteral("ORA-12520: no handler")); });
        MemDataset rows;
        rows.setFieldType(QStringLiteral("N"), FieldType::Float);
        const PartedRead read = readInParts(*conn, query, rows,
                                            {.partsOnTwoSessions = c.partsOnTwoSessions, .distinctByReader = true});
        conn->setBeforeConnect({});
        EXPECT_EQ(rowsOf(rows), expectedRows(c.part2Session));
        EXPECT_EQ(rows.fieldByName(QStringLiteral("N")).type(), FieldType::Float)
            << "the parts from either session are loaded with the target's declared types";
        EXPECT_FALSE(read.secondSession) << "nothing follows the parts";
    }
}

TEST_F(PartedReadTest, StatementsThatFollowThePartsAreHandedOverFromTheSecondSession)
{
    Query query(*conn);
    query.setText(QStringLiteral("SELECT * FROM (\n%1\nUNION ALL\n%2\n)").arg(part(1), part(2)));
    query.param(QStringLiteral("MINIMO")).setAsInteger(2);
    Query legend(*conn);
    legend.setText(QStringLiteral("SELECT NOTA FROM SESSAO"));
    for (const bool partsOnTwoSessions : {true, false}) {
        SCOPED_TRACE(partsOnTwoSessions ? "parts on two sessions" : "parts on one");
        MemDataset rows;
        MemDataset legendRows;
        const PartedRead read = readInParts(*conn, query, rows, {.partsOnTwoSessions = partsOnTwoSessions},
                                            {BackgroundQuery::job(legend, legendRows)});
        EXPECT_EQ(rowsOf(rows), partsOnTwoSessions ? "1 2 main\n2 2 second" : "1 2 main\n2 2 main");
        ASSERT_TRUE(read.secondSession);
        EXPECT_EQ(read.firstFollower, partsOnTwoSessions ? 1u : 0u);
        ASSERT_TRUE(read.secondSession->takeRows(read.firstFollower, legendRows));
        ASSERT_EQ(legendRows.recordCount(), 1);
        EXPECT_EQ(legendRows.value(0, 0).toString(), "second");
    }
}

TEST_F(PartedReadTest, AFailingPartEndsTheReadWithTheDatabasesError)
{
    Query query(*conn);
    query.setText(QStringLiteral("SELECT * FROM (\n%1\nUNION ALL\nSELECT 2, N, NOTA FROM NO_SUCH_TABLE\n)").arg(part(1)));
    query.param(QStringLiteral("MINIMO")).setAsInteger(2);
    MemDataset rows;
    EXPECT_THROW(readInParts(*conn, query, rows, {}), DbError);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T")), "3") << "the caller's session reads on";
}

TEST_F(PartedReadTest, TheJoinOrderHintTakesTheMarkersPlaceOnTheEmbeddedDatabaseAlone)
{
    const QString marker = QStringLiteral("/*JOIN_ORDER*/");
    const QStringList lines{QStringLiteral("SELECT /*JOIN_ORDER*/ 1 FROM T"), QStringLiteral("UNION ALL"),
                            QStringLiteral("SELECT /*JOIN_ORDER*/ 2 FROM T /*JOIN_ORDER*/")};
    Query embedded(*conn);
    embedded.setLines(lines);
    applyEmbeddedJoinOrder(*conn, embedded, marker);
    EXPECT_EQ(embedded.text(), "SELECT /*+ ORDERED */ 1 FROM T\nUNION ALL\n"
                               "SELECT /*+ ORDERED */ 2 FROM T /*+ ORDERED */");

    Connection oracle;
    oracle.setDriverId(QStringLiteral("Oracle"));
    Query other(oracle);
    other.setLines(lines);
    applyEmbeddedJoinOrder(oracle, other, marker);
    EXPECT_EQ(other.lines(), lines);
}

} // namespace r14::db::test
