// A statement reading a UNION ALL whole, split into its parts: read one after the other, the
// parts give the statement's rows in its order; any other form is left whole. And the same
// plain form read without its outer SELECT * FROM ( ... ): the same rows in the same order.

#include "db_fixture.h"

#include "platform/db/mem_dataset.h"
#include "platform/db/sql_lexer.h"
#include "platform/db/sql_union.h"
#include "platform/db/value_convert.h"

namespace r14::db::test {

namespace {

// Checks two rewrites of a SELECT * FROM ( ... ) statement: unionAllParts, which cuts it at each
// UNION ALL, and withoutOuterSelectAll, which drops the wrapper. Each test runs a table of cases,
// comparing the rewritten text exactly, then reads the rewritten and the wrapped form from the
// same table T and compares the rows in order. rowsOf does that reading, giving one string per row
// with its cells joined by a bar, so a list comparison covers values, duplicates and order at
// once.
QStringList rowsOf(Connection& conn, const QString& text, int value)
{
    Query query(conn);
    query.setText(text);
    // Only branch a has the parameter V, so a part made from b or c alone has nothing to set.
    if (query.paramCount() > 0)
        query.param(QStringLiteral("V")).setAsInteger(value);
    MemDataset rows;
    rows.open(query);
    QStringList out;
    for (int r = 0; r < rows.recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rows.fieldCount(); ++c)
            cells << valueText(rows.value(r, c));
        out << cells.join(u'|');
    }
    return out;
}

// The branches of the cases: a DISTINCT one with a parameter, one whose texts and comments hold
// a compound's words and a closing parenthesis, one reading an ordered and cut subquery.
const QString a = QStringLiteral("SELECT DISTINCT N, S FROM T WHERE N >= :V");
// The IN list holds a real UNION ALL too, one parenthesis deeper than the branch, so a cut is
// right only at the wrapper's own depth.
const QString b = QStringLiteral(
    "SELECT N, 'x' || ' UNION ALL ' S FROM T /* UNION ALL ) */ WHERE N IN (SELECT 1 UNION ALL SELECT 2)");
// Adding 10 marks this branch's rows: N of 3 and 2 come out as 13 and 12. Its ORDER BY and LIMIT
// sit inside its own parentheses and so do not bar the compound from being split.
const QString c = QStringLiteral("SELECT N + 10, S FROM (SELECT N, S FROM T ORDER BY N DESC LIMIT 2)");

} // namespace

TEST_F(DbFixture, AUnionAllReadWholeSplitsIntoPartsThatGiveItsRowsInOrder)
{
    // The rows are out of order and (1, 'a') comes twice, so a reading that sorted or dropped
    // duplicates would show.
    execSqlite(file, QStringLiteral("CREATE TABLE T (N INTEGER, S VARCHAR2(10));"
                                    "INSERT INTO T VALUES (3, 'c'), (1, 'a'), (2, 'b'), (1, 'a');"));
    conn->open();
    struct Case
    {
        const char* name;
        QString text;
        QStringList parts; // empty: left whole
    };
    // The text around each cut is kept to the character: "-- second" goes with the second part,
    // and every part gets the wrapper with both outer comments. In the forms left whole, a clause
    // acts on the combined rows (UNION, EXCEPT, ORDER BY, LIMIT), or the outer select is not a
    // bare SELECT *, or there is no UNION ALL at the wrapper's level.
    const Case cases[] = {
        {"three branches, comments kept",
         QStringLiteral("-- rows\nSELECT *\n  FROM (\n%1\n UNION ALL\n-- second\n%2\n UnIoN  all %3\n) -- end").arg(a, b, c),
         {QStringLiteral("-- rows\nSELECT *\n  FROM (\n%1\n ) -- end").arg(a),
          QStringLiteral("-- rows\nSELECT *\n  FROM (\n\n-- second\n%1\n ) -- end").arg(b),
          QStringLiteral("-- rows\nSELECT *\n  FROM (\n %1\n) -- end").arg(c)}},
        {"one branch", QStringLiteral("SELECT * FROM (%1)").arg(a), {}},
        {"UNION", QStringLiteral("SELECT * FROM (%1 UNION %2)").arg(a, b), {}},
        {"UNION ALL then EXCEPT", QStringLiteral("SELECT * FROM (%1 UNION ALL %2 EXCEPT %1)").arg(a, b), {}},
        {"ordered compound", QStringLiteral("SELECT * FROM (%1 UNION ALL %2 ORDER BY 1)").arg(a, b), {}},
        {"limited compound", QStringLiteral("SELECT * FROM (%1 UNION ALL %2 LIMIT 3)").arg(a, b), {}},
        {"common table", QStringLiteral("SELECT * FROM (WITH W AS (SELECT 1 N) %1 UNION ALL %2)").arg(a, b), {}},
        {"filtered outside", QStringLiteral("SELECT * FROM (%1 UNION ALL %2) WHERE N > 1").arg(a, b), {}},
        {"columns chosen", QStringLiteral("SELECT N FROM (%1 UNION ALL %2)").arg(a, b), {}},
        {"compound at the top", QStringLiteral("%1 UNION ALL %2").arg(a, b), {}},
        {"union inside a branch only", QStringLiteral("SELECT * FROM (%1)").arg(b), {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QStringList parts = unionAllParts(k.text);
        EXPECT_EQ(parts, k.parts);
        if (parts.isEmpty())
            continue;
        // With V = 2 the parts give 2, 3 and 2 rows, seven in all: 3 and 2 from a, the N values 1,
        // 2 and 1 from b, 13 and 12 from c.
        QStringList together;
        for (const QString& part : parts)
            together << rowsOf(*conn, part, 2);
        EXPECT_EQ(together, rowsOf(*conn, k.text, 2));
    }
}

TEST_F(DbFixture, APlainSelectAllOfASubqueryIsReadWithoutItsWrapperAndGivesItsRowsInOrder)
{
    execSqlite(file, QStringLiteral("CREATE TABLE T (N INTEGER, S VARCHAR2(10));"
                                    "INSERT INTO T VALUES (3, 'c'), (1, 'a'), (2, 'b'), (1, 'a'), (2, NULL);"));
    conn->open();
    struct Case
    {
        const char* name;
        QString text;
        QString unwrapped; // empty: left as it is
    };
    // The blank after the opening parenthesis goes with the wrapper and the one before the closing
    // parenthesis stays, hence c followed by a space. The line end after "-- rows" must stay, or
    // the comment would swallow the select. Unlike the split, a single select is rewritten too.
    const Case cases[] = {
        {"three branches, comments around kept",
         QStringLiteral("-- rows\nSELECT *\n  FROM (\n%1\n UNION ALL\n%2\n UNION ALL %3\n) -- end").arg(a, b, c),
         QStringLiteral("-- rows\n%1\n UNION ALL\n%2\n UNION ALL %3\n -- end").arg(a, b, c)},
        {"one DISTINCT select", QStringLiteral("SELECT * FROM (%1)").arg(a), a},
        {"one select reading a subquery", QStringLiteral("select * from ( %1 )").arg(c), c + u' '},
        {"UNION", QStringLiteral("SELECT * FROM (%1 UNION %2)").arg(a, b), {}},
        {"UNION ALL then EXCEPT", QStringLiteral("SELECT * FROM (%1 UNION ALL %2 EXCEPT %1)").arg(a, b), {}},
        {"ordered compound", QStringLiteral("SELECT * FROM (%1 UNION ALL %2 ORDER BY 1)").arg(a, b), {}},
        {"ordered select", QStringLiteral("SELECT * FROM (%1 ORDER BY 2 DESC)").arg(a), {}},
        {"limited compound", QStringLiteral("SELECT * FROM (%1 UNION ALL %2 LIMIT 3)").arg(a, b), {}},
        {"common table", QStringLiteral("SELECT * FROM (WITH W AS (SELECT 1 N) %1 UNION ALL %2)").arg(a, b), {}},
        {"filtered outside", QStringLiteral("SELECT * FROM (%1 UNION ALL %2) WHERE N > 1").arg(a, b), {}},
        {"aliased", QStringLiteral("SELECT * FROM (%1) X").arg(a), {}},
        {"columns chosen", QStringLiteral("SELECT N FROM (%1 UNION ALL %2)").arg(a, b), {}},
        {"distinct outside", QStringLiteral("SELECT DISTINCT * FROM (%1 UNION ALL %1)").arg(a), {}},
        {"compound at the top", QStringLiteral("%1 UNION ALL %2").arg(a, b), {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A form left alone must also come back from the tokens character for character, blanks
        // and comments included.
        const QString unwrapped = joinTokens(withoutOuterSelectAll(tokenizeSql(k.text)));
        EXPECT_EQ(unwrapped, k.unwrapped.isEmpty() ? k.text : k.unwrapped);
        if (k.unwrapped.isEmpty())
            continue;
        // A condition after the parenthesis keeps the database reading the subquery as written.
        const QString wrapped = QStringLiteral("SELECT * FROM (%1) WHERE 1 = 1")
                                    .arg(k.text.mid(k.text.indexOf(u'(') + 1, k.text.lastIndexOf(u')') - k.text.indexOf(u'(') - 1));
        const QStringList rows = rowsOf(*conn, k.unwrapped, 2);
        // Two empty results would compare equal and prove nothing.
        EXPECT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows, rowsOf(*conn, wrapped, 2));
    }
}

} // namespace r14::db::test
