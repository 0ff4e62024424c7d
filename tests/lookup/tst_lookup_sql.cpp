// The text the lookup dialogs send: the comparison builder, the case options and the editing
// of the wrapped statement around its two markers.
#include "lookup/lookup_sql.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace r14::lookup;

namespace {

// One comparison to build: operador and valor go in, text is the SQL fragment and value the
// parameter bound to it. The fragment ends in a blank, which the comparison checks too.
struct PredicateCase
{
    const char* why;
    QString operador;
    QString valor;
    QString text;
    QString value;
};

class PredicadoTest : public ::testing::TestWithParam<PredicateCase>
{
};

TEST_P(PredicadoTest, BuildsTheComparisonWithTheValueAsAParameter)
{
    const auto& c = GetParam();
    const SearchPredicate p = Predicado(c.operador, c.valor);
    EXPECT_EQ(p.text, c.text) << c.why;
    EXPECT_EQ(p.value, c.value) << c.why;
}

// The value is trimmed first and gets its pattern signs afterwards, so a typed % stays beside the
// added one: "a_b%" with "Iniciado" becomes "a_b%%", and an empty text with "Contendo" becomes
// "%%". In the no-break space row the literal is split before "a", because a hex escape would
// otherwise take that letter as another digit.
INSTANTIATE_TEST_SUITE_P(
    Items, PredicadoTest,
    ::testing::Values(
        PredicateCase{"contains: pattern on both sides", "Contendo", "abc", "LIKE :VALOR_PESQUISA ", "%abc%"},
        PredicateCase{"starts with", "Iniciado", "abc", "LIKE :VALOR_PESQUISA ", "abc%"},
        PredicateCase{"ends with", "Finalizado", "abc", "LIKE :VALOR_PESQUISA ", "%abc"},
        PredicateCase{"other items compare with themselves", "<=", "10", "<= :VALOR_PESQUISA ", "10"},
        PredicateCase{"different", "<>", "x", "<> :VALOR_PESQUISA ", "x"},
        PredicateCase{"blanks and control characters are trimmed", "=", " \t abc\r\n ", "= :VALOR_PESQUISA ", "abc"},
        PredicateCase{"a no-break space is not a blank", "=", QString::fromUtf8("\xC2\xA0" "a"), "= :VALOR_PESQUISA ", QString::fromUtf8("\xC2\xA0" "a")},
        PredicateCase{"an apostrophe is data, never doubled into the text", "Contendo", "d'agua", "LIKE :VALOR_PESQUISA ", "%d'agua%"},
        PredicateCase{"a break-out attempt stays inside the value", "=", "x' OR '1'='1", "= :VALOR_PESQUISA ", "x' OR '1'='1"},
        PredicateCase{"wildcards typed by the user stay wildcards", "Iniciado", "a_b%", "LIKE :VALOR_PESQUISA ", "a_b%%"},
        PredicateCase{"empty text", "Contendo", "", "LIKE :VALOR_PESQUISA ", "%%"}));

TEST(LookupSql, CaseOptionsConvertAsciiLettersOnlyAndPickTheFunction)
{
    // Contains ASCII letters and accented ones in both cases. Upper changes a, o and x but leaves
    // ç and ã; Lower leaves the capital Ç.
    const QString text = QString::fromUtf8("ação Ç x");
    const SearchCondition upper = searchCondition("NOME", CaseOption::Upper, "=", text);
    EXPECT_EQ(upper.line, "WHERE Upper(\"NOME\") = :VALOR_PESQUISA ");
    EXPECT_EQ(upper.value, QString::fromUtf8("AçãO Ç X"));

    const SearchCondition lower = searchCondition("NOME", CaseOption::Lower, "Contendo", text);
    EXPECT_EQ(lower.line, "WHERE Lower(\"NOME\") LIKE :VALOR_PESQUISA ");
    EXPECT_EQ(lower.value, QString::fromUtf8("%ação Ç x%"));

    // Exact puts no function around the column. A quote inside the name is doubled within the
    // quoted identifier, so my "col" is written as "my ""col""", and the value passes unchanged.
    const SearchCondition exact = searchCondition("my \"col\"", CaseOption::Exact, ">", text);
    EXPECT_EQ(exact.line, "WHERE \"my \"\"col\"\"\" > :VALOR_PESQUISA ");
    EXPECT_EQ(exact.value, text);
}

TEST(LookupSql, OperatorItemsAreNumberedAsCallersPassThem)
{
    // The list counts from 0, but callers of the dialog count from 1: "Contendo" is item 2 here
    // and is passed as 3.
    const QStringList items = operatorItems();
    // Stops the test on a wrong size, since reading item 8 needs all nine items.
    ASSERT_EQ(items.size(), 9);
    EXPECT_EQ(items.at(0), "Iniciado");
    EXPECT_EQ(items.at(2), "Contendo");
    EXPECT_EQ(items.at(8), "<>");
}

TEST(LookupSql, WrapsTheStatementWithMarkersAndTrimmedOrder)
{
    // A blank order field adds no ORDER BY line, so the marker itself stays last, ready for a
    // later order.
    EXPECT_EQ(wrapStatement("SELECT 1 A FROM DUAL", "  "),
              QStringList({"SELECT * FROM (", "SELECT 1 A FROM DUAL", ")", kWhereMarker, kOrderByMarker}));
    EXPECT_EQ(wrapStatement("S", " \tNOME ").last(), "ORDER BY \"NOME\"");
    EXPECT_EQ(wrapReportStatement("S"),
              QStringList({"SELECT T.*  FROM (", "S", ") T ", kWhereMarker, kOrderByMarker}));
}

TEST(LookupSql, SearchLineAndOrderLineReplaceEachOtherIndependently)
{
    // Starts with an order by A, which the order by B must replace instead of joining. Each
    // inserted line shifts the ones below: once WHERE 1 stands at index 4, the order marker moves
    // from 4 to 5, so no fixed index can be used for it.
    QStringList lines = wrapStatement("S", "A");
    replaceSearchLine(lines, "WHERE 1");
    replaceOrderLine(lines, "B");
    replaceSearchLine(lines, "WHERE 2");
    EXPECT_EQ(lines, QStringList({"SELECT * FROM (", "S", ")", kWhereMarker, "WHERE 2",
                                  kOrderByMarker, "ORDER BY \"B\""}));
    replaceOrderLine(lines, "C\"D");
    EXPECT_EQ(lines.mid(3), QStringList({kWhereMarker, "WHERE 2", kOrderByMarker, "ORDER BY \"C\"\"D\""}));
}

TEST(LookupSql, TheLastLineHoldingAMarkerCounts)
{
    // A caller's statement may itself carry the marker text; the dialog's own, later line wins.
    QStringList lines = wrapStatement(QString("SELECT 1 X /* Clausula WHERE */ FROM DUAL"), "");
    // The caller's statement at index 1 holds the marker text as well, but the search has to give
    // 3, the dialog's own line. The new condition then lands at index 4; placed after the first
    // match, it would fall inside the parentheses.
    EXPECT_EQ(lastLineContaining(lines, kWhereMarker), 3);
    replaceSearchLine(lines, "WHERE 1");
    EXPECT_EQ(lines.at(1), "SELECT 1 X /* Clausula WHERE */ FROM DUAL");
    EXPECT_EQ(lines.at(4), "WHERE 1");
}

TEST(LookupSql, BothWrappingsWriteTheWhereMarkerBeforeTheOrderByMarker)
{
    // The search and order commands rely on it; a statement without them is a programming
    // error, asserted where the lines are changed.
    for (const QStringList& lines : {wrapStatement(QString("SELECT 1 X FROM DUAL"), "X"),
                                     wrapReportStatement(QString("SELECT 1 SEL FROM DUAL"))}) {
        const int where = lastLineContaining(lines, kWhereMarker);
        const int order = lastLineContaining(lines, kOrderByMarker);
        EXPECT_GE(where, 0) << qPrintable(lines.join('|'));
        // Both wrappings put three lines before the markers, so the WHERE marker is at index 3 and
        // the ORDER BY marker at 4.
        EXPECT_GT(order, where) << qPrintable(lines.join('|'));
    }
}

} // namespace
