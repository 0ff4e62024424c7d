// The statement trace as support staff read it: Oracle text before translation, SQL*Plus
// layout, no secret, and a trace file that fails never stops the work.
#include "db_fixture.h"

#include "platform/db/db_error.h"
#include "platform/db/sql_trace.h"
#include "support/other_user.h"

#include <QFile>
#include <QRegularExpression>
#include <QtGlobal>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace r14::db::test {

namespace {

// Shared with the handler below, which Qt takes as a plain function pointer and so can capture
// nothing; a test clears the list before it installs the handler.
QStringList g_warnings;

// While installed it takes the place of Qt's own output: warnings are kept for the test to count,
// messages of other kinds are dropped.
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
        // The tests count on these rows: N >= 2 gives two rows, S = 'c' gives N = 3, and an
        // unfiltered read begins with N = 1.
        execSqlite(file, "CREATE TABLE T (N INTEGER, S TEXT); INSERT INTO T VALUES (1, 'a'), (2, NULL), (3, 'c');");
        tracePath = dir.file("trace.sql");
        conn->setTraceLabel("main");
    }
    // The trace settings are static and outlive the test, so without this the next test would go
    // on writing to this one's path.
    void TearDown() override { SqlTrace::configure(QString(), false); }

    // Reads the whole file anew at each call. A file that cannot be opened gives an empty string,
    // so a missing trace shows up as a failed comparison.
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
    // Set before the first statement opens the connection, so that the logon is traced too, as the
    // first entry.
    SqlTrace::configure(tracePath, false);
    Query q(*conn);
    q.setLines({"SELECT N FROM T", "WHERE N >= :Minimo AND SYSDATE IS NOT NULL"});
    q.param("Minimo").setAsInteger(2);
    q.open();
    // The row count is known only at the end of the rows: here 2, for N = 2 and N = 3. The query
    // is still open when the trace is read, so its entry must be written by then.
    while (!q.eof())
        q.next();

    const QString text = traced();
    // Anchored at both ends, so the file holds the logon and this one statement and nothing else.
    // Times and durations vary from run to run and are matched by their form alone.
    static const QRegularExpression entry(
        R"(^-- \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} main logon scott@\S+ \d+ ms\n\n)"
        R"(-- \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} main \d+ ms 2 rows\n)"
        R"(-- :Minimo Integer\n)"
        R"(SELECT N FROM T\nWHERE N >= :Minimo AND SYSDATE IS NOT NULL\n/\n\n$)");
    EXPECT_TRUE(entry.match(text).hasMatch()) << qPrintable(text);
}

TEST_F(SqlTraceTest, valuesAppearOnlyWhenAskedFor)
{
    // The line break right after the type shows that no value follows it. With values on, the
    // quote inside it's is doubled, as in an SQL literal.
    const struct { bool withValues; const char* bindLine; } cases[] = {
        {false, "-- :S String\n"},
        {true, "-- :S String = 'it''s'\n"},
    };
    for (const auto& c : cases) {
        // Entries are appended, so what the first case wrote would otherwise still be there for
        // the second case's checks.
        QFile::remove(tracePath);
        SqlTrace::configure(tracePath, c.withValues);
        Query q(*conn);
        q.setText("SELECT COUNT(*) AS N FROM T WHERE S = :S");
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
    // Values are switched on, the setting that writes the most, and the secrets must still stay
    // out.
    SqlTrace::configure(tracePath, true);
    conn->params().setValue("Password", "LOGONSECRET1");
    // The next open has to log on again, now with the password set above.
    conn->close();
    Query q(*conn);
    // The secret is passed apart from the text before and after it. The same word also stands in
    // the caller's own text, so masking must go by position: a search and replace would change
    // both.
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
    // The secret stands where a column name is expected, so the statement fails on that very name.
    q.setTextWithSecret("SELECT N FROM T WHERE ", "SEGREDO_X", " = 1");
    EXPECT_THROW(q.open(), DbError);
    const QString text = traced();
    EXPECT_TRUE(text.contains("-- error: ORA-00904\nSELECT N FROM T WHERE <secret> = 1\n/\n")) << qPrintable(text);
    EXPECT_FALSE(text.contains("SEGREDO_X"));
}

TEST_F(SqlTraceTest, anUnwritableTraceWarnsOnceAndTheWorkGoesOn)
{
    g_warnings.clear();
    // The handler serves the whole process. It is put back before the ASSERT below, which leaves
    // the test at once when it fails.
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    SqlTrace::configure(dir.file("missing-folder/trace.sql"), false);
    // Three statements against one expected warning: the failure is reported once, not for each
    // statement.
    for (int i = 0; i < 3; ++i) {
        Query q(*conn);
        q.setText("SELECT N FROM T");
        q.open();
        EXPECT_EQ(q.value(0).toInt(), 1);
    }
    qInstallMessageHandler(previous);
    ASSERT_EQ(g_warnings.size(), 1);
    EXPECT_TRUE(g_warnings.first().contains("missing-folder/trace.sql"));
}

#ifndef Q_OS_WIN // links, FIFOs, devices and owners as POSIX has them
// Another user of the machine may prepare the trace's name before the run: a link to a file of
// ours, a file everyone may read, a FIFO that would hold the run. None of them gets a byte;
// each costs one warning and the statements run on.
TEST_F(SqlTraceTest, aTraceNameThatAnotherUserCouldHavePreparedIsRefused)
{
    // Skips the whole test, including the cases that need no second user.
    if (!r14::test::canPlantAsAnotherUser())
        GTEST_SKIP() << "giving files to another user needs the administrator's rights";
    const QByteArray kept = "kept as it was\n";
    const QString victim = dir.file("victim.txt");
    // The mode is set by chmod after the file is written because the umask does not alter it
    // there.
    const auto plant = [&](const QString& name, mode_t mode, bool another) {
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(kept) == kept.size());
        f.close();
        EXPECT_EQ(::chmod(QFile::encodeName(name).constData(), mode), 0);
        if (another) {
            EXPECT_TRUE(r14::test::giveToAnotherUser(name));
        }
    };
    // The victim is ours and private, so the link is the only ground for refusing that case.
    plant(victim, 0600, false);
    const QString link = dir.file("link.sql");
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(link).constData()), 0);
    const QString foreign = dir.file("foreign.sql");
    plant(foreign, 0666, true);
    const QString foreignPrivate = dir.file("foreign-private.sql");
    plant(foreignPrivate, 0600, true);
    const QString open = dir.file("open.sql");
    plant(open, 0644, false);
    const QString fifo = dir.file("fifo.sql");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString readFifo = dir.file("read-fifo.sql");
    ASSERT_EQ(::mkfifo(QFile::encodeName(readFifo).constData(), 0600), 0);
    // Opening without blocking succeeds although nobody writes yet. With a reader present a
    // writer's open would not wait, so this FIFO has to be refused for its kind.
    const int reader = ::open(QFile::encodeName(readFifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    const struct
    {
        const char* why;
        QString path;
        // The file whose content must survive, which for the link is its target; empty where there
        // is no content to compare.
        QString untouched;
        const char* reason;
    } cases[] = {
        {"a link to a file of ours", link, victim, "a symbolic link"},
        {"another user's file open to all", foreign, foreign, "owned by another user"},
        {"another user's private file", foreignPrivate, foreignPrivate, "owned by another user"},
        {"our own file that others may read", open, open, "other users may read or write it"},
        {"a FIFO that no one reads", fifo, QString(), "not a regular file"},
        {"a FIFO that someone reads", readFifo, QString(), "not a regular file"},
        {"a device", QStringLiteral("/dev/null"), QString(), "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        g_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        // With values on, a trace that did get through would carry the bind value as well.
        SqlTrace::configure(c.path, true);
        for (int i = 0; i < 2; ++i) {
            Query q(*conn);
            q.setText("SELECT N FROM T WHERE S = :S");
            q.param("S").setAsString("c");
            q.open();
            EXPECT_EQ(q.value(0).toInt(), 3);
        }
        // Tracing ends while the handler is still in place, so a warning given at this point would
        // be counted too.
        SqlTrace::configure(QString(), false);
        qInstallMessageHandler(previous);
        ASSERT_EQ(g_warnings.size(), 1) << qPrintable(g_warnings.join(u'\n'));
        EXPECT_TRUE(g_warnings.first().contains(c.reason)) << qPrintable(g_warnings.first());
        EXPECT_TRUE(g_warnings.first().contains(c.path)) << qPrintable(g_warnings.first());
        if (!c.untouched.isEmpty()) {
            QFile f(c.untouched);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), kept);
        }
    }
    char buffer[64];
    // A read gives 0 when no writer has the FIFO open and -1 when one has but sent nothing; only a
    // positive count means that bytes arrived.
    EXPECT_LE(::read(reader, buffer, sizeof buffer), 0) << "the FIFO's reader got nothing";
    ::close(reader);
}
#endif

TEST_F(SqlTraceTest, aSecondTraceOnTheSameFileAppends)
{
    // Two processes share a file the same way: each opens it for appending.
    for (int i = 0; i < 2; ++i) {
        // Configuring the same path again must keep what is there: the entry of the first round is
        // still expected after the second.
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
