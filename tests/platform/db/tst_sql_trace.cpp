// The statement trace as support staff read it: Oracle text before translation, SQL*Plus
// layout, no secret, and a trace file that fails never stops the work.
#include "db_fixture.h"

#include "platform/db/db_error.h"
#include "platform/db/sql_trace.h"

#include <QFile>
#include <QRegularExpression>

namespace r14::db::test {

namespace {

// QtMessageHandler is a plain function pointer and cannot carry state, so recordWarning collects
// its messages here. The test that installs the handler clears the list first.
QStringList g_warnings;

void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        g_warnings.append(message);
}

class SqlTraceTest : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        execSqlite(file, "CREATE TABLE T (N INTEGER, S TEXT); INSERT INTO T VALUES (1, 'a'), (2, NULL), (3, 'c');");
        tracePath = dir.file("trace.sql");
        conn->setTraceLabel("main");
    }
    // The trace is configured through a static call, not through the connection, so the setting
    // would outlive the fixture and reach the next test if it were not reset here.
    void TearDown() override { SqlTrace::configure(QString(), false); }

    // Reads the whole file again on each call. A file that cannot be opened gives a null string,
    // in which nothing is found, so each check that a text is absent stands beside one that
    // another text is present.
    QString traced() const
    {
        QFile f(tracePath);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QString tracePath;
};

} // namespace

TEST_F(SqlTraceTest, anEntryHoldsTheOracleTextItsBindsRowsAndTheReplayTerminator)
{
    SqlTrace::configure(tracePath, false);
    Query q(*conn);
    q.setLines({"SELECT N FROM T", "WHERE N >= :Minimo AND SYSDATE IS NOT NULL"});
    // N >= 2 keeps two of the fixture's three rows, hence the "2 rows" in the pattern.
    q.param("Minimo").setAsInteger(2);
    q.open();
    // There is no close() before the trace is read: the entry with its row count must be in the
    // file once the last row has been passed.
    while (!q.eof())
        q.next();

    const QString text = traced();
    // Without the multiline option ^ and $ anchor to the whole text, so the file holds the logon
    // entry, then the statement entry, and no third one. SYSDATE must appear as the caller wrote
    // it.
    static const QRegularExpression entry(
        R"(^-- \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} main logon scott@\S+ \d+ ms\n\n)"
        R"(-- \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} main \d+ ms 2 rows\n)"
        R"(-- :Minimo Integer\n)"
        R"(SELECT N FROM T\nWHERE N >= :Minimo AND SYSDATE IS NOT NULL\n/\n\n$)");
    EXPECT_TRUE(entry.match(text).hasMatch()) << qPrintable(text);
}

TEST_F(SqlTraceTest, valuesAppearOnlyWhenAskedFor)
{
    const struct { bool withValues; const char* bindLine; } cases[] = {
        {false, "-- :S String\n"},
        {true, "-- :S String = 'it''s'\n"},
    };
    for (const auto& c : cases) {
        // Entries are appended and the check for the value searches the whole text, so each case
        // starts without the entry of the case before.
        QFile::remove(tracePath);
        SqlTrace::configure(tracePath, c.withValues);
        Query q(*conn);
        q.setText("SELECT COUNT(*) AS N FROM T WHERE S = :S");
        // The quote in the value is doubled as in an SQL literal: it's is traced as 'it''s'.
        q.param("S").setAsString("it's");
        q.open();
        q.close();
        EXPECT_TRUE(traced().contains(QString::fromLatin1(c.bindLine))) << qPrintable(traced());
        EXPECT_EQ(traced().contains("it''s"), c.withValues);
    }
}

TEST_F(SqlTraceTest, aFailedStatementIsTracedWithTheDatabaseError)
{
    SqlTrace::configure(tracePath, false);
    Query q(*conn);
    q.setText("SELECT X FROM NAO_EXISTE");
    EXPECT_THROW(q.open(), DbError);
    EXPECT_TRUE(traced().contains("-- error: ORA-00942: table or view does not exist\nSELECT X FROM NAO_EXISTE\n/\n"))
        << qPrintable(traced());
}

TEST_F(SqlTraceTest, neitherTheLogonPasswordNorAMarkedSecretIsWritten)
{
    SqlTrace::configure(tracePath, true);
    // Closing makes the next statement log on again, this time with the marker password while the
    // trace is active and set to show values.
    conn->params().setValue("Password", "LOGONSECRET1");
    conn->close();
    Query q(*conn);
    // The same word stands once in the ordinary text and once as the marked part. Exactly one
    // occurrence must remain, so masking goes by the marked part and not by searching for the
    // word.
    q.setTextWithSecret("SELECT COUNT(*) AS N FROM T WHERE 'ROLESECRET2' = '", "ROLESECRET2", "'");
    q.open();
    q.close();
    const QString text = traced();
    EXPECT_TRUE(text.contains("WHERE 'ROLESECRET2' = '<secret>'\n/\n")) << qPrintable(text);
    EXPECT_EQ(text.count("ROLESECRET2"), 1) << "only the caller's own literal, never the marked secret";
    EXPECT_FALSE(text.contains("LOGONSECRET1"));

    q.setText("SELECT 1 AS N FROM DUAL"); // a new text holds no secret any more
    q.open();
    q.close();
    EXPECT_TRUE(traced().endsWith("SELECT 1 AS N FROM DUAL\n/\n\n"));
}

TEST_F(SqlTraceTest, theErrorOfATextHoldingASecretIsTracedByItsCodeOnly)
{
    // The server's message quotes the unknown name, which here is the secret.
    SqlTrace::configure(tracePath, false);
    Query q(*conn);
    // Runs as WHERE SEGREDO_X = 1, an unknown column. The missing table in the test above is
    // traced with its full message, because that text holds no secret.
    q.setTextWithSecret("SELECT N FROM T WHERE ", "SEGREDO_X", " = 1");
    EXPECT_THROW(q.open(), DbError);
    const QString text = traced();
    EXPECT_TRUE(text.contains("-- error: ORA-00904\nSELECT N FROM T WHERE <secret> = 1\n/\n")) << qPrintable(text);
    EXPECT_FALSE(text.contains("SEGREDO_X"));
}

TEST_F(SqlTraceTest, anUnwritableTraceWarnsOnceAndTheWorkGoesOn)
{
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    SqlTrace::configure(dir.file("missing-folder/trace.sql"), false);
    for (int i = 0; i < 3; ++i) {
        Query q(*conn);
        q.setText("SELECT N FROM T");
        q.open();
        EXPECT_EQ(q.value(0).toInt(), 1);
    }
    // Put back before the assertions, because a failing ASSERT returns from the test at once and
    // would leave the recorder installed.
    qInstallMessageHandler(previous);
    ASSERT_EQ(g_warnings.size(), 1);
    EXPECT_TRUE(g_warnings.first().contains("missing-folder/trace.sql"));
}

TEST_F(SqlTraceTest, aSecondTraceOnTheSameFileAppends)
{
    // Two processes share a file the same way: each opens it for appending.
    for (int i = 0; i < 2; ++i) {
        // Configuring the same path again must keep what is there: if the file were truncated, the
        // entry for SELECT 0 would be lost.
        SqlTrace::configure(tracePath, false);
        Query q(*conn);
        q.setText(QStringLiteral("SELECT %1 AS N FROM DUAL").arg(i));
        q.open();
        q.close();
    }
    const QString text = traced();
    EXPECT_TRUE(text.contains("SELECT 0 AS N FROM DUAL\n/\n") && text.contains("SELECT 1 AS N FROM DUAL\n/\n"))
        << qPrintable(text);
}

} // namespace r14::db::test
