// Statements run straight on the SQLite handle: values equal to what Qt's driver and the
// generic conversion deliver, in every field type, through Query and MemDataset; errors while
// stepping; rows affected; runs again with new values; statements that never keep the handle
// busy; repeated texts sharing one buffer.

#include "db_fixture.h"

#include "platform/db/db_error.h"
#include "platform/db/mem_dataset.h"
#include "platform/db/value_convert.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <sqlite3.h>

#include <limits>

namespace r14::db::test {

namespace {

const FieldType kAllTypes[] = {FieldType::Unknown, FieldType::String,   FieldType::Integer,
                               FieldType::SmallInt, FieldType::Float,   FieldType::Date,
                               FieldType::DateTime, FieldType::Time,    FieldType::Blob,
                               FieldType::Boolean};

// Used in failure messages only. An invalid QVariant has no type name, so the null pointer is
// replaced before it reaches fromLatin1.
QString describe(const QVariant& v)
{
    return QStringLiteral("%1%2 %3")
        .arg(QString::fromLatin1(v.metaType().name() ? v.metaType().name() : "invalid"),
             v.isNull() ? QStringLiteral(" null") : QString(), v.toString());
}

// Same kind, same nullness, same value.
::testing::AssertionResult sameValue(const QVariant& actual, const QVariant& expected)
{
    // The types are compared first because QVariant's == converts between numeric types, so an int
    // 1 would equal a 64-bit 1. For two nulls the type is enough and their contents are not
    // compared.
    if (actual.metaType() == expected.metaType() && actual.isNull() == expected.isNull()
        && (actual.isNull() || actual == expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << describe(actual).toStdString() << ", expected "
                                         << describe(expected).toStdString();
}

} // namespace

class SqliteRowsTest : public DbFixture
{
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        // V (declared BLOB) and E (no declared type) keep every value in its own storage class;
        // each value comes twice, so the second one is read from the dataset's memo.
        const char* values[] = {"42", "-7", "0", "2.5", "-0.125", "'Descrição'", "'2019-03-05 14:07:09'",
                                "'2019-03-05'", "'05/03/2019 10:00:00'", "'14:07:09'", "'17'",
                                "'2.5'", "''", "X'00FF41'", "X''", "NULL", "1e999", "-1e999", "1e300"};
        // Keys count from 1 and each value takes two in a row, so the n-th literal has the keys
        // 2n-1 and 2n: 'Descrição', the sixth, is in rows 11 and 12, and '17', the eleventh, in 21
        // and 22. Other tests rely on these keys, so a new literal belongs at the end of the list.
        QString sql = QStringLiteral("CREATE TABLE RAWS (K INTEGER, V BLOB, E);");
        int key = 0;
        for (const char* v : values) {
            for (int copy = 0; copy < 2; ++copy)
                sql += QStringLiteral("INSERT INTO RAWS VALUES (%1, %2, %2);").arg(++key).arg(QString::fromUtf8(v));
        }
        execSqlite(file, sql);
        conn->open();
    }

    // The values of a column as Qt's driver hands them over, in row order.
    QList<QVariant> qtRaw(const QString& column) const
    {
        // The same connection the queries use, looked up by name; false tells Qt not to open it,
        // which SetUp has already done.
        QSqlQuery q(QSqlDatabase::database(conn->connectionName(), false));
        q.setForwardOnly(true);
        // Asks the driver for reals as doubles, so the expected values start from numbers and not
        // from text.
        q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT %1 FROM RAWS ORDER BY K").arg(column)));
        QList<QVariant> out;
        while (q.next())
            out.append(q.value(0));
        return out;
    }

    // Ordered by K like qtRaw, so a row number here is also the index into the lists qtRaw
    // returns.
    static constexpr const char* kSelect = "SELECT V, E FROM RAWS ORDER BY K";
};

TEST_F(SqliteRowsTest, ValuesEqualTheGenericConversionInEveryType)
{
    const QList<QVariant> rawV = qtRaw(QStringLiteral("V")), rawE = qtRaw(QStringLiteral("E"));
    // 19 literals, two rows each. The expected lists are indexed by row number below, so the test
    // stops here if the count differs.
    ASSERT_EQ(rawV.size(), 38);
    // For each of the nine types V can be mapped to, the rows are read once through Query and then
    // through ten datasets, one for each type the dataset can ask for.
    for (const FieldType fieldType : kAllTypes) {
        if (fieldType == FieldType::Unknown)
            continue; // E stands for the column without a declared type
        // The mapping rules give the declared BLOB column each field type in turn.
        conn->clearMapRules();
        // The rules of the previous round are cleared first, so exactly one rule decides the type
        // of the BLOB column in this round.
        conn->addMapRule({.source = SourceKind::Blob, .target = fieldType});
        const QString where = fieldTypeName(fieldType);

        Query q(*conn);
        q.setText(QString::fromLatin1(kSelect));
        q.open();
        for (int row = 0; !q.eof(); q.next(), ++row) {
            EXPECT_TRUE(sameValue(q.value(0), deliverValue(rawV[row], fieldType)))
                << where.toStdString() << " row " << row;
            EXPECT_TRUE(sameValue(q.value(1), deliverValue(rawE[row], FieldType::Unknown))) << "row " << row;
        }
        // The same query is opened again by each dataset below, so every one of them reads from
        // the first row.
        q.close();

        for (const FieldType asType : kAllTypes) {
            MemDataset ds;
            ds.setFieldType(QStringLiteral("V"), asType);
            ds.setFieldType(QStringLiteral("E"), asType);
            ds.open(q);
            ASSERT_EQ(ds.recordCount(), rawV.size());
            for (int row = 0; row < ds.recordCount(); ++row) {
                // The expected value passes through two conversions, first to the query's field
                // type and then to the dataset's. The order matters: 2.5 in a column mapped to
                // Integer becomes 3, so a dataset asking for String starts from 3 and not from
                // 2.5. With Unknown the dataset adds no second step.
                QVariant expectV = deliverValue(rawV[row], fieldType);
                if (asType != FieldType::Unknown)
                    expectV = deliverValue(expectV, asType);
                EXPECT_TRUE(sameValue(ds.value(row, 0), expectV))
                    << where.toStdString() << " as " << fieldTypeName(asType).toStdString() << " row " << row;
                // Without a type the dataset settles the column's kind afterwards, on both paths alike.
                if (asType != FieldType::Unknown) {
                    // E has no declared type, so the first of its two conversions is the one for
                    // Unknown, whatever the mapping rule says.
                    const QVariant expectE = deliverValue(deliverValue(rawE[row], FieldType::Unknown), asType);
                    EXPECT_TRUE(sameValue(ds.value(row, 1), expectE))
                        << "E as " << fieldTypeName(asType).toStdString() << " row " << row;
                }
            }
        }
    }
}

TEST(WholeNumberDelivery, RealsBeyondTheKindAreHeldAtItsEnds)
{
    const qint64 top = std::numeric_limits<qint64>::max(), bottom = std::numeric_limits<qint64>::min();
    const int smallTop = std::numeric_limits<int>::max(), smallBottom = std::numeric_limits<int>::min();
    const double inf = std::numeric_limits<double>::infinity();
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. 1e10 fits 64 bits but not 32, so
    // only the SmallInt is held at its limit; 9.3e18 lies just above the 64-bit maximum of about
    // 9.22e18, so both are. The limit has to be applied before the cast, because C++ leaves the
    // conversion of a real outside the integer's range undefined.
    const struct
    {
        double real;
        qint64 integer;
        int smallInt;
    } cases[] = {
        {2.5, 3, 3},           {-2.5, -3, -3},          {1e10, 10000000000LL, smallTop},
        {-1e10, -10000000000LL, smallBottom},           {9.3e18, top, smallTop},
        {-9.3e18, bottom, smallBottom},                 {1e300, top, smallTop},
        {inf, top, smallTop},  {-inf, bottom, smallBottom},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(deliverValue(QVariant(c.real), FieldType::Integer), QVariant(qlonglong(c.integer))) << c.real;
        EXPECT_EQ(deliverValue(QVariant(c.real), FieldType::SmallInt), QVariant(c.smallInt)) << c.real;
    }
}

TEST_F(SqliteRowsTest, NamesAndTypesOfTheFields)
{
    Query q(*conn);
    q.setText(QStringLiteral("SELECT K, V AS \"Valor\", K + 1 FROM RAWS"));
    q.open();
    // Qt's own record for the same text is the reference for the names, including the one SQLite
    // gives to the expression without an alias.
    const QSqlRecord record = QSqlQuery(QStringLiteral("SELECT K, V AS \"Valor\", K + 1 FROM RAWS"),
                                        QSqlDatabase::database(conn->connectionName(), false)).record();
    ASSERT_EQ(q.fieldCount(), record.count());
    for (int i = 0; i < q.fieldCount(); ++i)
        EXPECT_EQ(q.fieldName(i), record.fieldName(i)) << i;
    // K and V take their types from the table's declarations. SQLite reports no declared type for
    // K + 1, so that type has to come from a value.
    EXPECT_EQ(q.fieldType(0), FieldType::Integer);
    EXPECT_EQ(q.fieldType(1), FieldType::Blob);
    EXPECT_EQ(q.fieldType(2), FieldType::Integer) << "an expression takes the kind of its value";
}

// A registered function that fails on the third row.
// (Rows in ROWID order are read one by one; a sort would run the function on every row first.)
TEST_F(SqliteRowsTest, AnErrorOnALaterRowReachesTheReaderInOraclesWords)
{
    // The initializer runs when the connection opens, so the open one is closed and the next query
    // opens it again with CHECK_ROW registered.
    conn->close();
    conn->addSqliteInitializer([](sqlite3* handle, Connection&) {
        sqlite3_create_function_v2(
            handle, "CHECK_ROW", 1, SQLITE_UTF8, nullptr,
            [](sqlite3_context* ctx, int, sqlite3_value** argv) {
                // K counts from 1, so the rows with 1 and 2 pass through unchanged and the third
                // one fails.
                if (sqlite3_value_int(argv[0]) == 3)
                    sqlite3_result_error(ctx, "ORA-01722: invalid number", -1);
                else
                    sqlite3_result_value(ctx, argv[0]);
            },
            nullptr, nullptr, nullptr);
    });
    const QString sql = QStringLiteral("SELECT CHECK_ROW(K) FROM RAWS ORDER BY ROWID");
    {
        Query q(*conn);
        q.setText(sql);
        q.open();
        // open() already stands on the first row, so this moves to the second, and the next() in
        // the try block is the one that steps into the failing row.
        q.next();
        EXPECT_EQ(q.value(0).toInt(), 2);
        try {
            q.next();
            // Reached if next() returns normally. An error taken for the end of the rows would
            // look like a complete result of two rows.
            ADD_FAILURE() << "the row set just ended";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("ORA-01722: invalid number"));
        }
        // The error also closes the query, so no caller can go on reading from the failed row set.
        EXPECT_FALSE(q.isOpen());
    }
    Query q(*conn);
    q.setText(sql);
    MemDataset ds;
    // The dataset reads every row inside open(), so the error comes from there. The two good rows
    // before it must not remain as a partial result: the dataset stays closed and without fields.
    EXPECT_THROW(ds.open(q), DbError);
    EXPECT_FALSE(ds.isOpen());
    EXPECT_EQ(ds.fieldCount(), 0);
}

TEST_F(SqliteRowsTest, CountsRowsAffectedAndRunsAgainWithNewValues)
{
    Query update(*conn);
    // The keys 1 to 5 are affected, so exactly five rows hold 'novo' for the runs below.
    update.setText(QStringLiteral("UPDATE RAWS SET E = :E WHERE K <= :K"));
    update.param(QStringLiteral("E")).setAsString(QStringLiteral("novo"));
    update.param(QStringLiteral("K")).setAsInteger(5);
    update.execute();
    EXPECT_EQ(update.rowsAffected(), 5);
    EXPECT_FALSE(update.isOpen());

    Query q(*conn);
    q.setText(QStringLiteral("SELECT COUNT(*), MIN(K) FROM RAWS WHERE E = :E AND K >= :K"));
    // 'novo' stands in rows 1 to 5, so counting from 4 finds two rows with 4 as the smallest key.
    // 'Descrição' is still in rows 11 and 12. No row holds 'nada', so the count is 0 and MIN is
    // null.
    const struct
    {
        const char* e;
        int from;
        qlonglong count;
        QVariant min;
    } runs[] = {{"novo", 1, 5, 1LL}, {"novo", 4, 2, 4LL}, {"Descrição", 1, 2, 11LL}, {"nada", 1, 0, QVariant()}};
    for (const auto& r : runs) {
        q.param(QStringLiteral("E")).setAsString(QString::fromUtf8(r.e));
        q.param(QStringLiteral("K")).setAsInteger(r.from);
        // Opened again without a close() in between: each run must drop the earlier row set and
        // use the newly set values.
        q.open();
        // An aggregate without GROUP BY gives one row even when nothing matches, so eof here would
        // be an error for 'nada' as well.
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.value(0), QVariant(r.count)) << r.e << " from " << r.from;
        EXPECT_EQ(q.value(1).isNull(), r.min.isNull()) << r.e;
        if (!r.min.isNull()) {
            EXPECT_EQ(q.value(1), r.min) << r.e;
        }
    }
    try {
        update.open();
        ADD_FAILURE() << "an UPDATE opened as a row set";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The statement returns no rows; run it with execute()"));
    }
}

TEST_F(SqliteRowsTest, StatementsNeverKeepTheHandleBusy)
{
    sqlite3* handle = conn->sqliteHandle();
    ASSERT_NE(handle, nullptr);
    Query q(*conn);
    q.setText(QString::fromLatin1(kSelect));
    q.open();
    // sqlite3_next_stmt with a null statement returns the first one prepared on the handle, or
    // null if there is none. Finding one while the query is open gives meaning to the null
    // expected after close().
    EXPECT_NE(sqlite3_next_stmt(handle, nullptr), nullptr);
    q.close();
    EXPECT_EQ(sqlite3_next_stmt(handle, nullptr), nullptr) << "close() finalizes the statement";

    // Closing the connection closes the statements still open, so the handle closes cleanly.
    q.open();
    Query other(*conn);
    other.setText(QString::fromLatin1(kSelect));
    other.open();
    // Two queries are still open here. SQLite refuses to close a handle that has unfinalized
    // statements, so the connection must finalize both first.
    conn->close();
    EXPECT_FALSE(q.isOpen());
    EXPECT_FALSE(other.isOpen());
    // A refused close would be left as the driver's last error, which is the only place it could
    // be seen here.
    EXPECT_FALSE(QSqlDatabase::database(conn->connectionName(), false).lastError().isValid())
        << QSqlDatabase::database(conn->connectionName(), false).lastError().text().toStdString();
}

TEST_F(SqliteRowsTest, RepeatedTextsOfAColumnShareOneBuffer)
{
    // 'Descrição' twice, then '17'; V is read as text through its declared BLOB type.
    Query q(*conn);
    // UPPER(E) is computed anew for each row, so sharing in the third column cannot come from a
    // stored value; it depends on comparing the texts themselves.
    q.setText(QStringLiteral("SELECT V, E, UPPER(E) U FROM RAWS WHERE K IN (11, 12, 21) ORDER BY K"));
    MemDataset ds;
    ds.setFieldType(QStringLiteral("V"), FieldType::String);
    ds.open(q);
    ASSERT_EQ(ds.recordCount(), 3);
    for (int col = 0; col < 3; ++col) {
        // Copying a QString shares its buffer and constData() does not detach it, so equal
        // pointers mean that the dataset holds one buffer for both rows. The third row's different
        // text must have its own.
        const QString first = ds.value(0, col).toString(), second = ds.value(1, col).toString();
        EXPECT_EQ(first, second);
        EXPECT_EQ(first.constData(), second.constData()) << "column " << col;
        EXPECT_NE(ds.value(2, col).toString().constData(), first.constData()) << "column " << col;
    }
}

} // namespace r14::db::test
