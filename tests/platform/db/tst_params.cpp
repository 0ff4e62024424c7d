// Parameters come from the statement text: what counts as one, how names match, and how
// bound values follow text changes.

#include "db_fixture.h"

#include "platform/db/db_error.h"

namespace r14::db::test {

namespace {

// Keeps the order of params() and the spelling each name was stored with, both of which the tests
// compare.
QStringList names(const Query& q)
{
    QStringList out;
    for (const Param* p : q.params())
        out.append(p->name());
    return out;
}

} // namespace

TEST(QueryParams, AreFoundOnlyOutsideLiteralsIdentifiersAndComments)
{
    // The connection stays closed: parameters are found by reading the text, without the database.
    Connection c;
    Query q(c);
    // Names that differ only in case are one parameter, spelled as first met: :Ab, :aB and :AB
    // give Ab, while :ab2 is separate because the whole name counts. The colon of := starts no
    // parameter.
    const struct
    {
        const char* text;
        QStringList expected;
    } cases[] = {
        {"SELECT TO_CHAR(D, 'HH24:MI:SS') FROM T WHERE A = :A", {"A"}},
        {"SELECT 1 FROM T -- AND B = :B\nWHERE C = :C /* AND D = :D */", {"C"}},
        {"SELECT \"X:Y\" FROM T WHERE Z = :Z", {"Z"}},
        {"BEGIN x := :VALOR; END;", {"VALOR"}},
        {"WHERE a = :Ab AND b = :aB AND c = :ab2 AND d = :AB", {"Ab", "ab2"}},
        {"WHERE K = :1", {"1"}},
        {"/*DECODE(:listarConformePara,0,IPL.PESO,1,LO.PESO) PESO,*/ SELECT 1", {}},
    };
    for (const auto& c : cases) {
        // One query serves all cases, so each text must replace the earlier list; the last case
        // expects it to become empty.
        q.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(names(q), c.expected) << c.text;
    }
}

TEST(QueryParams, MatchNamesWithoutRegardToCase)
{
    Connection c;
    Query q(c);
    q.setLines({QStringLiteral("SELECT * FROM T"), QStringLiteral("WHERE ID = :ID_LINHA")});
    q.param(QStringLiteral("id_linha")).setAsInteger(7);
    EXPECT_EQ(q.param(QStringLiteral("ID_LINHA")).value(), QVariant(qlonglong(7)));
    // An unknown name raises an error instead of adding a parameter that the text does not have.
    EXPECT_THROW(q.param(QStringLiteral("OUTRO")), DbError);
}

TEST(QueryParams, KeepTheirValueAcrossATextChangeWhileTheNameRemains)
{
    Connection c;
    Query q(c);
    q.setLines({QStringLiteral("SELECT * FROM T WHERE A = :A"), QStringLiteral("/*MARCA*/")});
    q.param(QStringLiteral("A")).setAsString(QStringLiteral("x"));
    // Lines count from zero, so this replaces the comment line and leaves the line with :A alone.
    q.setLine(1, QStringLiteral("AND B = :B"));
    EXPECT_EQ(names(q), (QStringList{"A", "B"}));
    EXPECT_EQ(q.param(QStringLiteral("a")).value().toString(), QStringLiteral("x"));
    EXPECT_FALSE(q.param(QStringLiteral("B")).isBound());
    // A is absent from this text, so its return in the next one makes it a new, unbound parameter.
    q.setText(QStringLiteral("SELECT * FROM T WHERE B = :B"));
    q.setText(QStringLiteral("SELECT * FROM T WHERE A = :A"));
    EXPECT_FALSE(q.param(QStringLiteral("A")).isBound()) << "a name that left the text loses its value";
}

using QueryBinding = DbFixture;

TEST_F(QueryBinding, BindsTypedValuesAndRepeatedNames)
{
    Query q(*conn);
    // :SEQ and :seq are one parameter, so a single assignment fills both. With 1, DECODE returns 1
    // and picks that order; with 0 it returns the column itself, which equals itself on each row.
    q.setText(QStringLiteral(
        "SELECT CLIENTE, DATA_PEDIDO, VALOR FROM QORVA_VEN.PEDIDO WHERE DATA_PEDIDO >= :D "
        "AND SEQUENCIAL_PEDIDO = DECODE(:SEQ, 0, SEQUENCIAL_PEDIDO, :seq) AND VALOR > :V"));
    // A date binds as its midnight, so the order of 5 March at 00:00 still satisfies >=.
    q.param(QStringLiteral("D")).setAsDate(QDate(2019, 3, 5));
    q.param(QStringLiteral("SEQ")).setAsInteger(1);
    q.param(QStringLiteral("V")).setAsFloat(10.25);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.asString(QStringLiteral("cliente")), QStringLiteral("Frigo Sul"));
    EXPECT_EQ(q.asDateTime(QStringLiteral("DATA_PEDIDO")), QDateTime(QDate(2019, 3, 5), QTime(0, 0)));
    q.next();
    EXPECT_TRUE(q.eof());

    q.param(QStringLiteral("SEQ")).setAsInteger(0); // zero means all
    // Cleared means bound to NULL, which open() accepts, unlike a parameter that was given no
    // value.
    q.param(QStringLiteral("V")).clear(FieldType::Float);
    q.open();
    EXPECT_TRUE(q.eof()) << "a comparison with NULL matches nothing";
}

TEST_F(QueryBinding, EmptyTextBindsAsNullAndUnboundParametersAreRefused)
{
    Query q(*conn);
    q.setText(QStringLiteral("SELECT NVL(:T, 'was null') FROM DUAL"));
    // T has no value yet. The refusal leaves the query usable, as the second open() shows.
    EXPECT_THROW(q.open(), DbError);
    q.param(QStringLiteral("T")).setAsString(QString());
    q.open();
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("was null"));
}

} // namespace r14::db::test
