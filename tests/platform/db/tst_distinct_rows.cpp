// Rows made distinct by the reader: the statement runs without its DISTINCT, and the rows
// read are those of the database's own DISTINCT, in its order, for every kind of value.

#include "db_fixture.h"

#include "platform/db/mem_dataset.h"
#include "platform/db/sql_union.h"
#include "platform/db/value_convert.h"

#include <sqlite3.h>

namespace r14::db::test {

namespace {

// Each row as its values' texts and kinds: 2 and 2.0 read alike as text.
QStringList rowsOf(Connection& conn, const QString& text, bool distinctByReader)
{
    Query query(conn);
    query.setText(text);
    query.setDistinctByReader(distinctByReader);
    MemDataset rows;
    rows.open(query);
    QStringList out;
    for (int r = 0; r < rows.recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rows.fieldCount(); ++c) {
            const QVariant v = rows.value(r, c);
            cells << valueText(v) + u':' + QString::fromLatin1(v.typeName());
        }
        out << cells.join(u'|');
    }
    return out;
}

// The texts of the statements SQLite begins to run on the connection that read table V.
int onStatement(unsigned, void* context, void*, void* sql)
{
    const QString text = QString::fromUtf8(static_cast<const char*>(sql));
    if (text.contains(QLatin1String(" V")))
        static_cast<QStringList*>(context)->append(text);
    return 0;
}

} // namespace

TEST(DistinctRowsText, OnlyTheDistinctOfOnePlainSelectIsLeftOut)
{
    struct Case
    {
        const char* text;
        const char* without; // nullptr: left to the database
    };
    const Case cases[] = {
        {"SELECT DISTINCT A FROM T", "SELECT  A FROM T"},
        {"-- c\nselect distinct a from t where b in (select distinct c from u)",
         "-- c\nselect  a from t where b in (select distinct c from u)"},
        {"SELECT DISTINCT A FROM (SELECT A FROM T ORDER BY A LIMIT 3) GROUP BY A",
         "SELECT  A FROM (SELECT A FROM T ORDER BY A LIMIT 3) GROUP BY A"},
        {"SELECT A FROM T", nullptr},
        {"SELECT ALL A FROM T", nullptr},
        {"SELECT DISTINCT A FROM T ORDER BY A", nullptr},
        {"SELECT DISTINCT A FROM T LIMIT 2", nullptr},
        {"SELECT DISTINCT A FROM T UNION ALL SELECT B FROM U", nullptr},
        {"SELECT DISTINCT A FROM T EXCEPT SELECT B FROM U", nullptr},
        {"SELECT DISTINCT A FROM T; SELECT 1", nullptr},
        {"WITH W AS (SELECT 1 A) SELECT DISTINCT A FROM W", nullptr},
        {"SELECT * FROM (SELECT DISTINCT A FROM T)", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        const std::optional<SqlTokens> without = withoutDistinct(tokenizeSql(QString::fromUtf8(k.text)));
        ASSERT_EQ(without.has_value(), k.without != nullptr);
        if (without) {
            EXPECT_EQ(joinTokens(*without), QString::fromUtf8(k.without));
        }
    }
}

TEST_F(DbFixture, RowsMadeDistinctByTheReaderAreThoseOfTheDatabasesDistinct)
{
    // X keeps each value's own kind (no affinity): pairs that SQLite's DISTINCT takes for one
    // value, and pairs it keeps apart, each after a row that differs from both.
    execSqlite(file, QStringLiteral(
        "CREATE TABLE V (K INTEGER, X);"
        "INSERT INTO V VALUES (1, 2), (2, 7), (1, 2.0),"             // an integer and its real
        " (3, NULL), (3, NULL), (3, ''), (3, '2'), (3, 2),"           // NULLs; '' and '2' apart
        " (4, x'41'), (4, 'A'), (4, 'a'), (4, x'41'),"                // blob, text and case
        " (5, 9007199254740993), (5, 9007199254740992.0),"           // 2^53 + 1 is no 2^53
        " (5, 9007199254740992), (6, -0.0), (6, 0), (6, 0.5), (6, 0.5),"
        " (7, 'Serviço'), (7, 'Serviço'), (7, 'Servico');"));
    conn->open();
    QStringList begun;
    sqlite3_trace_v2(conn->sqliteHandle(), SQLITE_TRACE_STMT, onStatement, &begun);
    for (const QString& text : {QStringLiteral("SELECT DISTINCT K, X FROM V WHERE K > 0"),
                                QStringLiteral("SELECT * FROM (SELECT DISTINCT X, K FROM V)")}) {
        SCOPED_TRACE(text.toStdString());
        begun.clear();
        const QStringList byTheDatabase = rowsOf(*conn, text, false);
        ASSERT_EQ(begun.size(), 1);
        EXPECT_TRUE(begun[0].contains(QLatin1String("DISTINCT")));
        const QStringList byTheReader = rowsOf(*conn, text, true);
        ASSERT_EQ(begun.size(), 2);
        EXPECT_FALSE(begun[1].contains(QLatin1String("DISTINCT"))) << begun[1].toStdString();
        EXPECT_EQ(byTheReader.size(), 15);
        EXPECT_EQ(byTheReader, byTheDatabase);
    }
    sqlite3_trace_v2(conn->sqliteHandle(), 0, nullptr, nullptr);
}

} // namespace r14::db::test
