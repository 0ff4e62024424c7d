// The Oracle dialect on SQLite: translation of the library's SQL, and the functions' results
// compared with what Oracle gives for the same expressions.

#include "db_fixture.h"

#include "platform/db/db_error.h"
#include "platform/db/oracle_translator.h"

#include <string>

namespace r14::db::test {

namespace {

// A row of the translation table below. The test feeds oracle to the translator and compares the
// answer with sqlite character by character, so blanks, line breaks and letter case in a row all
// count; why is only printed when the row fails.
struct Translation
{
    const char* why;
    // The input, decoded as UTF-8 and translated for the user name "scott".
    const char* oracle;
    // The exact output wanted, and also the input of a second translation that must return it
    // unchanged. It therefore can't hold anything the translator would still rewrite, such as a
    // bare SYSDATE or a || outside a comment.
    const char* sqlite;
};

// Blanks that appear only on the SQLite side are deliberate: WHERE'a' || 'b' needs one before the
// call, or the result would read WHEREORA_CONCAT(. The ORDERED rows rely on SQLite keeping the
// table order of a CROSS JOIN, which its planner may change for an INNER JOIN or a comma. A chain
// a || b || c becomes one call with three arguments, while parentheses start a call of their own.
const Translation translations[] = {
    {"host-schema table in any case becomes the quoted upper-case name",
     "select * from qorva_ven.Pedido p", "select * from \"QORVA_VEN.PEDIDO\" p"},
    {"three-part stored function without parentheses gets an empty argument list",
     "WHERE x = QORVA.PKG_QORVA.Get_Empresa AND y = 1",
     "WHERE x = QORVA__PKG_QORVA__GET_EMPRESA() AND y = 1"},
    {"two-part name followed by ( is a function call",
     "QORVA.PERMISSAO_EMPRESA( e.codigo_empresa) = 1", "QORVA__PERMISSAO_EMPRESA( e.codigo_empresa) = 1"},
    {"names inside literals, quoted identifiers and comments are untouched",
     "SELECT 'qorva_ven.pedido SYSDATE', \"qorva_ven.pedido\" -- qorva_ven.pedido USER\n/* DUAL || */ FROM t",
     "SELECT 'qorva_ven.pedido SYSDATE', \"qorva_ven.pedido\" -- qorva_ven.pedido USER\n/* DUAL || */ FROM t"},
    {"SYSDATE, DUAL and USER", "SELECT SYSDATE \"Data\", TRIM(USER) FROM DUAL",
     "SELECT SYSDATE() \"Data\", TRIM('SCOTT') FROM (SELECT 'X' AS DUMMY)"},
    {"a column named like a keyword after a dot stays a column", "SELECT t.user, t.sysdate FROM t",
     "SELECT t.user, t.sysdate FROM t"},
    {"ORDERED hint: the inner joins of its own FROM clause are written CROSS JOIN, outer joins and "
     "the commas of an IN list stay",
     "SELECT /*+ ORDERED */ a.x FROM a INNER JOIN b ON b.k = a.k, c LEFT JOIN d ON d.k IN (1, 2) WHERE a.x = 1",
     "SELECT /*+ ORDERED */ a.x FROM a CROSS JOIN b ON b.k = a.k CROSS JOIN c LEFT JOIN d ON d.k IN (1, 2) WHERE a.x = 1"},
    {"ORDERED hint among others in a line hint; a SELECT nested in its FROM clause keeps its joins",
     "SELECT --+ USE_NL(v c) ordered\n * FROM (SELECT x FROM a INNER JOIN b ON a.k = b.k) v INNER JOIN c ON c.x = v.x",
     "SELECT --+ USE_NL(v c) ordered\n * FROM (SELECT x FROM a INNER JOIN b ON a.k = b.k) v CROSS JOIN c ON c.x = v.x"},
    {"no ORDERED hint: a plain comment, a hint after another comment, ORDERED as a hint's argument",
     "SELECT /* ORDERED */ 1 FROM a INNER JOIN b ON 1 = 1 UNION ALL SELECT /* x */ /*+ ORDERED */ 1 FROM a, b "
     "UNION ALL SELECT /*+ INDEX(a ordered) */ 1 FROM a INNER JOIN b ON 1 = 1",
     "SELECT /* ORDERED */ 1 FROM a INNER JOIN b ON 1 = 1 UNION ALL SELECT /* x */ /*+ ORDERED */ 1 FROM a, b "
     "UNION ALL SELECT /*+ INDEX(a ordered) */ 1 FROM a INNER JOIN b ON 1 = 1"},
    {"ORDERED hint: the FROM clause ends at the SELECT's own closing parenthesis",
     "SELECT * FROM (SELECT /*+ ORDERED */ 1 FROM a, b) v, c INNER JOIN d ON 1 = 1",
     "SELECT * FROM (SELECT /*+ ORDERED */ 1 FROM a CROSS JOIN b) v, c INNER JOIN d ON 1 = 1"},
    {"a name after a dot is a part of a name, whatever stood before the dot",
     "SELECT SYSDATE.SYSDATE, x.USER FROM t", "SELECT SYSDATE().SYSDATE, x.USER FROM t"},
    {"a call written where a text met a word stays apart from the word",
     "SELECT x FROM t WHERE'a' || 'b' = c AND d = 1 OR'05/12/2026' = e",
     "SELECT x FROM t WHERE ORA_CONCAT('a', 'b') = c AND d = 1 OR ORA_DATE_COMPARAND(e, '05/12/2026') = e"},
    {"procedure-call block with arguments", "BEGIN QORVA.PKG_QORVA.SET_EMPRESA(:empresa); END;",
     "SELECT QORVA__PKG_QORVA__SET_EMPRESA(:empresa)"},
    {"procedure-call block without arguments", "BEGIN QORVA.SET_NLS_PARAMETERS; END;",
     "SELECT QORVA__SET_NLS_PARAMETERS()"},
    {"role statement", "SET ROLE QORVA_USER IDENTIFIED BY ABC123",
     "SELECT ORA_SET_ROLE('QORVA_USER', 'ABC123')"},
    {"concatenation chain of calls, literals and columns",
     "SELECT TRIM(TO_CHAR(r.sif,'0000') || '-' || r.lote || f(a, b)) X",
     "SELECT TRIM(ORA_CONCAT(TO_CHAR(r.sif,'0000'), '-', r.lote, f(a, b))) X"},
    {"concatenation inside parentheses and of a CASE",
     "(a || b) || CASE WHEN c THEN 1 END", "ORA_CONCAT((ORA_CONCAT(a, b)), CASE WHEN c THEN 1 END)"},
    {"nested concatenations, each level its own call", "(a || (b || (c || d)))",
     "(ORA_CONCAT(a, (ORA_CONCAT(b, (ORA_CONCAT(c, d))))))"},
    {"a sign goes with the right operand; another operator ends the chain", "a || -b + c || d",
     "ORA_CONCAT(a, -b) + ORA_CONCAT(c, d)"},
    {"inside a CASE, and of a dotted call", "CASE WHEN x THEN a || b END || s.f(1)",
     "ORA_CONCAT(CASE WHEN x THEN ORA_CONCAT(a, b) END, s.f(1))"},
    {"blanks and comments around || go", "a /* c */ ||\n  b", "ORA_CONCAT(a, b)"},
    {"the empty literal is NULL", "WHERE x = '' OR y = 'a'", "WHERE x = NULL OR y = 'a'"},
    {"an empty literal written against a word stays apart from it", "WHERE x=''OR y IN (1,'') OR z = ''#",
     "WHERE x=NULL OR y IN (1,NULL) OR z = NULL #"},
    {"a quote inside a host-schema name stays inside the quoted name",
     "SELECT * FROM QORVA.\"A\"\"B\" t", "SELECT * FROM \"QORVA.A\"\"B\" t"},
    {"a stored function's name no bare name can hold is quoted",
     "SELECT QORVA.\"P K\".F(1), QORVA.PKG.\"(X\" FROM t",
     "SELECT \"QORVA__P K__F\"(1), \"QORVA__PKG__(X\"() FROM t"},
    {"a date text compared with one operand is read against it",
     "WHERE \"Data\" = '05/12/2026' AND f(x) BETWEEN '1/1/2026' AND :b AND '2/1/2026' < y",
     "WHERE \"Data\" = ORA_DATE_COMPARAND(\"Data\", '05/12/2026') AND f(x) BETWEEN "
     "ORA_DATE_COMPARAND(f(x), '1/1/2026') AND :b AND ORA_DATE_COMPARAND(y, '2/1/2026') < y"},
    {"a date text bound to more than one operand, or met by LIKE, stays as it is",
     "WHERE a || '05/12/2026' = b AND c + 1 > '05/12/2026' AND UPPER(d) LIKE '%05/12%'",
     "WHERE ORA_CONCAT(a, '05/12/2026') = b AND c + 1 > '05/12/2026' AND UPPER(d) LIKE '%05/12%'"},
    {"parameters stay for the statement to bind", "WHERE a = :A AND b := 1",
     "WHERE a = :A AND b := 1"},
};

// What the translation answers a text it must refuse: Oracle's error, or that it translated.
std::string refusalOf(const char* sql)
{
    // Only DbError is caught. An exception of another type leaves the helper and fails the test
    // that called it, instead of being taken for a refusal.
    try {
        // The result is dropped, as only the refusal matters here. The user name may be empty
        // because none of the texts passed in uses USER, and Latin-1 is enough because they are
        // plain ASCII.
        translateOracleToSqlite(QString::fromLatin1(sql), {});
        // A text accepted by mistake yields this word, which equals no ORA message, so the
        // caller's comparison fails and shows what happened.
        return "translated";
    } catch (const DbError& e) {
        return e.message().toStdString();
    }
}

} // namespace

// Each row is translated twice: once from Oracle's text, and once from the expected SQLite text,
// which has to come back as it is. The name is given as "scott" while the USER row expects
// 'SCOTT', so the upper-casing of the user name is checked too.
TEST(DialectTranslation, RewritesOracleTextForSqlite)
{
    // EXPECT rather than ASSERT lets the loop go on after a failing row, so one run reports every
    // broken row with its why.
    for (const Translation& t : translations) {
        EXPECT_EQ(translateOracleToSqlite(QString::fromUtf8(t.oracle), QStringLiteral("scott")),
                  QString::fromUtf8(t.sqlite))
            << t.why;
        // What the translation wrote reads as itself again: no Oracle form is left behind.
        EXPECT_EQ(translateOracleToSqlite(QString::fromUtf8(t.sqlite), QStringLiteral("scott")),
                  QString::fromUtf8(t.sqlite))
            << t.why;
    }
}

// Texts no statement holds, found by the fuzzer, whose translation a second translation
// changed: each translated text reads as itself again.
TEST(DialectTranslation, StrayTextsTranslateToThemselvesOnASecondPass)
{
    // No expected translation is written down for these, as the texts mean nothing in SQL; only
    // stability is checked. In the second text the first SYSDATE becomes SYSDATE(), while the
    // names after the dots stay names and must stay so on the second reading. The texts must also
    // be accepted: a DbError would leave the loop and fail the test.
    for (const char* sql : {"E||CASE\nSELECT/*+ORDERED*/(END FROM INNER JOIN", "SYSDATE.SYSDATE.2ND",
                            "SELECT /*+ ORDERED */ x WHERE'a' || 'b' FROM t, u"}) {
        // The first pass is the reference for the second, so a wrong but stable translation passes
        // here; the table above is what pins down the wording.
        const QString once = translateOracleToSqlite(QString::fromLatin1(sql), QStringLiteral("scott"));
        EXPECT_EQ(translateOracleToSqlite(once, QStringLiteral("scott")), once) << sql;
    }
}

// Builds a right-nested chain and its translation side by side. With a depth of 2 the input is (x
// || (x || y)) and the result (ORA_CONCAT(x, (ORA_CONCAT(x, y)))). At 2000 levels, work that needs
// stack or repeated copying for each level shows up as a crash or a very slow run.
TEST(DialectTranslation, DeeplyNestedConcatenations)
{
    QString oracle, sqlite;
    const int depth = 2000;
    for (int k = 0; k < depth; ++k) {
        // Every level opens one parenthesis in the Oracle text but two in the SQLite text: the one
        // already there and the one of the call.
        oracle += QStringLiteral("(x || ");
        sqlite += QStringLiteral("(ORA_CONCAT(x, ");
    }
    // The y is the right operand of the innermost level, and one closing parenthesis follows for
    // each level opened.
    oracle += QStringLiteral("y") + QString(depth, u')');
    // Twice as many closing parentheses, 4000 for 2000 levels, matching the two opened per level
    // above.
    sqlite += QStringLiteral("y") + QString(depth * 2, u')');
    EXPECT_EQ(translateOracleToSqlite(oracle, {}), sqlite);
}

// An operand can be missing before the first ||, after the last one or between two, and it also
// counts as missing when what stands there can't be read as one: a call left open, or a dot
// followed by a parenthesis or a parameter.
TEST(DialectTranslation, ConcatenationWithoutAnOperandIsMissingAnExpression)
{
    // The last text depends on its ||. Without one, SYSDATE.SYSDATE is translated to
    // SYSDATE().SYSDATE, as the table above shows; as an operand it is refused, because a call
    // followed by a dot and a name is no expression.
    for (const char* sql : {"SELECT || a FROM t", "SELECT a || FROM t", "SELECT a || || b FROM t",
                            "SELECT (a ||) FROM t", "SELECT a || f( FROM t",
                            "SELECT '-' || s.(d, 'DD') || 'x' FROM t", "SELECT s.:p || 'x' FROM t",
                            "SELECT . QORVA_PEC.PKG.F(0) || c FROM t", "SELECT SYSDATE.SYSDATE || c FROM t"}) {
        EXPECT_EQ(refusalOf(sql), "ORA-00936: missing expression") << sql;
    }
}

// The empty name is tried alone, in the middle of a dotted name and at its end. Double quotes
// matter here: the empty text '' in single quotes is no name and becomes NULL instead.
TEST(DialectTranslation, AZeroLengthNameIsRefusedInsideADottedNameToo)
{
    for (const char* sql : {"SELECT \"\" FROM t", "SELECT QORVA.\"\".F FROM t", "SELECT * FROM QORVA.A.\"\""}) {
        EXPECT_EQ(refusalOf(sql), "ORA-01741: illegal zero-length identifier") << sql;
    }
}

// The dot has to be looked at before the text is. Otherwise '' would turn into NULL as it does
// elsewhere, and ' - ' would be taken as an operand of the || that follows it.
TEST(DialectTranslation, ATextAfterADotIsNoName)
{
    for (const char* sql : {"SELECT QORVA.'' FROM DUAL", "SELECT QORVA_PEC.' - ' || x FROM t", "SELECT t.'a' FROM t"}) {
        EXPECT_EQ(refusalOf(sql), "ORA-01747: invalid user.table.column, table.column, or column specification")
            << sql;
    }
}

// Covers plain statements as well as the role and block forms. For those two the missing quote has
// to be reported too, rather than some complaint about the form of the statement.
TEST(DialectTranslation, AQuotedRunWithoutItsClosingQuoteIsRefusedAsOracleRefusesIt)
{
    // A doubled quote stands for one quote inside the run and doesn't end it. In 'it''s FROM t the
    // text therefore runs on to the end, and in QORVA.""".(S the first quote opens the name, the
    // next two are one quote within it, and .(S is still part of the name.
    const struct
    {
        const char* sql;
        const char* error;
    } cases[] = {
        {"SELECT 'abc FROM t", "ORA-01756: quoted string not properly terminated"},
        {"SELECT 'it''s FROM t", "ORA-01756: quoted string not properly terminated"},
        {"SELECT \"abc FROM t", "ORA-01740: missing double quote in identifier"},
        // Read by position, the name's last character was taken for its quote.
        {"SELECT * FROM QORVA.\"\"\".(S", "ORA-01740: missing double quote in identifier"},
        {"SET ROLE R IDENTIFIED BY \"secret", "ORA-01740: missing double quote in identifier"},
        {"BEGIN QORVA.\"P; END;", "ORA-01740: missing double quote in identifier"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusalOf(c.sql), c.error) << c.sql;
    }
}

// The bind parameters of a text as the statement reads them, the translation's text too.
QSet<QString> bindNames(const QString& sql)
{
    // A set in upper case, so :a and :A are one name and a repeated parameter counts once. That
    // allows a translation to write an operand twice, as ORA_DATE_COMPARAND does, without failing
    // the comparison.
    QSet<QString> names;
    for (const SqlToken& tok : tokenizeSql(sql))
        if (tok.kind == SqlToken::Param)
            names.insert(tok.paramName().toUpper());
    return names;
}

// A parameter the translation made up would bind NULL unseen; one it dropped would leave a
// value of the caller's unbound.
TEST(DialectTranslation, NeitherInventsNorDropsABindParameter)
{
    // The blank after the colon in the expected texts is what keeps the parameters right: written
    // without it, :NULL would read as a parameter named NULL, and :ORA_CONCAT(...) as one named
    // ORA_CONCAT.
    const struct
    {
        const char* why;
        const char* oracle;
        // Holds the translated text or the error message; the row doesn't say which. If a row that
        // expects an error is translated after all, the translation is compared with the message
        // and the test fails, and the same holds the other way round.
        const char* sqliteOrError;
    } cases[] = {
        {"an empty text after a colon", "SELECT :A, :'' FROM t", "SELECT :A, : NULL FROM t"},
        {"a concatenation after a colon", "WHERE x = :''||:B", "WHERE x = : ORA_CONCAT(NULL, :B)"},
        {"an empty text after a colon in a call", "BEGIN QORVA.P(:C, :''); END;", "SELECT QORVA__P(:C, : NULL)"},
        {"a parameter for the role's password", "SET ROLE QORVA_USER IDENTIFIED BY :SENHA",
         "ORA-01027: bind variables not allowed for data definition operations"},
        {"a parameter after a block's end", "BEGIN QORVA.SET_NLS_PARAMETERS; END; :D",
         "PL/SQL block not supported by the embedded database: only procedure calls are"},
    };
    for (const auto& c : cases) {
        // Adds the row's description to each failure below it, including those in the catch block.
        SCOPED_TRACE(c.why);
        const QString oracle = QString::fromLatin1(c.oracle);
        try {
            const QString sqlite = translateOracleToSqlite(oracle, QStringLiteral("scott"));
            EXPECT_EQ(sqlite, QString::fromLatin1(c.sqliteOrError));
            // Checked apart from the text itself, so that an expected text typed wrongly in the
            // table, with a parameter lost or added, is noticed as well.
            EXPECT_EQ(bindNames(sqlite), bindNames(oracle));
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.sqliteOrError));
        }
    }
}

// An assignment inside a block and a block with declarations: neither can be written as the single
// SELECT of a function call that the accepted blocks become. Only the exception's type is checked
// here.
TEST(DialectTranslation, RejectsBlocksThatAreNotProcedureCalls)
{
    EXPECT_THROW(translateOracleToSqlite(QStringLiteral("BEGIN x := 1; END;"), {}), DbError);
    EXPECT_THROW(translateOracleToSqlite(QStringLiteral("DECLARE n NUMBER; BEGIN NULL; END;"), {}), DbError);
}

using DialectFunctions = DbFixture;

// Runs each expression through the whole path, translation and execution, against one known order.
// That row's DATA_PEDIDO is 2019-03-06 14:07:09 and its CLIENTE adds nothing to a concatenation;
// the expected values rest on both, so changing the fixture's order 2 breaks them.
TEST_F(DialectFunctions, GiveOraclesResults)
{
    // Some rows only make sense in pairs. DATA_PEDIDO > '7/2/2019' gives "later" because 6 March
    // follows 7 February, while the TO_CHAR of the same date is less than '7/2/2019' because the
    // character 0 sorts before 7. In TO_CHAR a place is kept for the sign: 123 with '0000' gives a
    // blank and 0123, and 12345 gives five # signs.
    const struct
    {
        const char* expr;
        // The result as text, with <NULL> for a null. SUBSTR('a😀bç', 2, 3) is expected to give 😀b,
        // as the emoji takes up two of the three positions, while an accented letter such as ã
        // takes one.
        const char* expected;
    } cases[] = {
        {"DECODE(NULL, NULL, 'null matches null', 'no')", "null matches null"},
        {"DECODE('0', 0, 'zero', 'other')", "zero"},
        {"DECODE(5, 0, 'zero', 'other')", "other"},
        {"DECODE(1, 2, 'two')", "<NULL>"},
        {"DECODE(2, 1, 'A', 2, 5)", "5"},
        {"NVL(NULL, 'x')", "x"},
        {"NVL('', 5)", "5"},
        {"NVL(3, 5)", "3"},
        {"TO_CHAR(123, '0000')", " 0123"},
        {"TO_CHAR(-5, '0000')", "-0005"},
        {"TO_CHAR(12345, '0000')", "#####"},
        {"TO_CHAR(0.5)", ".5"},
        {"TO_CHAR(1234.5, '9G990D00')", " 1,234.50"},
        {"TO_CHAR(5, '.')", "##"},
        // One call of a statement formats value after value (the last text is remembered).
        {"(SELECT GROUP_CONCAT(TO_CHAR(V, '0000'), '|') FROM (SELECT 1 V FROM DUAL UNION ALL SELECT 1 FROM DUAL "
         "UNION ALL SELECT 2 FROM DUAL UNION ALL SELECT 1 FROM DUAL))", " 0001| 0001| 0002| 0001"},
        {"TO_CHAR(TO_DATE('05/03/2019', 'DD/MM/YYYY'), 'DD/MM/YYYY')", "05/03/2019"},
        {"TO_CHAR(DATA_PEDIDO, 'HH24:MI:SS')", "14:07:09"},
        {"TO_CHAR(DATA_PEDIDO, 'YYYYMMDDHH24MISS')", "20190306140709"},
        {"TO_NUMBER(TO_CHAR(DATA_PEDIDO, 'DDMMYYYYHH24MISS'))", "6032019140709"},
        {"TO_NUMBER(' 12 ')", "12"},
        {"TO_DATE(DATA_PEDIDO)", "2019-03-06 14:07:09"},
        {"TO_DATE(DATA_PEDIDO, 'DD/MM/YYYY')", "2019-03-06 00:00:00"},
        {"TRIM('')", "<NULL>"},
        {"TRIM('  a b  ')", "a b"},
        {"SUBSTR('abcdef', 0, 2)", "ab"},
        {"SUBSTR('abcdef', -2)", "ef"},
        {"SUBSTR('abc', 5)", "<NULL>"},
        {"SUBSTR('Inspeção Federal', 7, 4)", "ão F"},
        {"SUBSTR('Inspeção', -2)", "ão"},
        {"SUBSTR('a😀bç', 2, 3)", "😀b"},
        {"SUBSTR(12345, 2, 3)", "234"},
        {"TRIM(5)", "5"},
        {"DECODE('B', 'A', 1, 'B', 2)", "2"},
        {"DECODE(2.0, 2, 'two')", "two"},
        {"DECODE(' 7 ', 7, 'seven')", "seven"},
        {"'x' || 12345678901234 || -3 || 0.25", "x12345678901234-3.25"},
        {"'a' || NULL || 'b'", "ab"},
        {"NULL || NULL", "<NULL>"},
        {"'x' || 1.5 || CLIENTE", "x1.5"},
        {"TRIM(TO_CHAR(123,'0000') || '-' || TO_CHAR(DATA_PEDIDO,'DD/MM/YYYY') || '-ØØ-Ø-Ø')",
         "0123-06/03/2019-ØØ-Ø-Ø"},
        {"USER", "SCOTT"},
        {"UPPER('Descrição') || LOWER('AÇÃO')", "DESCRIÇÃOação"},
        {"CASE WHEN 'Abc' LIKE 'a%' THEN 'match' ELSE 'case differs' END", "case differs"},
        // A date meeting text is written DD/MM/YYYY; compared with a text, the text is a date.
        {"CASE WHEN DATA_PEDIDO LIKE '%06/03%' THEN 'as shown' ELSE 'as stored' END", "as shown"},
        {"UPPER(DATA_PEDIDO) || ' ' || LOWER(DATA_PEDIDO)", "06/03/2019 06/03/2019"},
        {"'em ' || TO_DATE(DATA_PEDIDO, 'DD/MM/YYYY')", "em 06/03/2019"},
        {"CASE WHEN TO_DATE(DATA_PEDIDO, 'DD/MM/YYYY') = '06/03/2019' THEN 'date' ELSE 'text' END", "date"},
        {"CASE WHEN DATA_PEDIDO > '7/2/2019' THEN 'later' ELSE 'earlier' END", "later"},
        {"CASE WHEN DATA_PEDIDO BETWEEN '06/03/2019' AND '07/03/2019' THEN 'in' ELSE 'out' END", "in"},
        {"CASE WHEN TO_CHAR(DATA_PEDIDO, 'DD/MM/YYYY') < '7/2/2019' THEN 'text' ELSE 'date' END", "text"},
        {"CASE WHEN 'Ação' LIKE '_ção' AND 'a_b' LIKE 'a\\_b' ESCAPE '\\' AND 'axb' NOT LIKE 'a\\_b' ESCAPE '\\' "
         "THEN 'y' ELSE 'n' END", "y"},
        // Many '%' against a long value: a matcher that tries every split never finishes.
        {"CASE WHEN 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' LIKE '%a%a%a%a%a%a%a%a%a%a%a%a%b' THEN 'y' ELSE 'n' END", "n"},
        {"CASE WHEN 'x%y' LIKE '%!%_' ESCAPE '!' AND 'abcabd' LIKE '%ab_' AND 'ab' NOT LIKE '%a' "
         "THEN 'y' ELSE 'n' END", "y"},
    };
    for (const auto& c : cases) {
        // The expression goes in with a single arg() call. A second one would search the text
        // already inserted and could take the %06 of a LIKE pattern for a place marker.
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM QORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 2")
                             .arg(QString::fromUtf8(c.expr))),
                  QString::fromUtf8(c.expected))
            << c.expr;
    }
}

// A text parameter the date format reads is compared as a date with a date, as a text with a
// text: what a lookup's "=" search binds.
TEST_F(DialectFunctions, DateTextParametersAreComparedAsOracleDoes)
{
    // The second row tells the two readings apart: as dates, 6 March <= 5 March is false and
    // counts 0, whereas as texts a value starting with 0 or 2 would sort before "5/3/2019" and
    // count 1. The third row shows the reverse, as "06/03/2019" and "6/3/2019" are the same day
    // but different texts.
    const struct
    {
        const char* where;
        const char* bound;
        // Either 1 or 0, since the statement already narrows the table to order 2 before the
        // condition is applied.
        int rows;
    } cases[] = {
        {"TO_DATE(DATA_PEDIDO, 'DD/MM/YYYY') = :D", "06/03/2019", 1},
        {"TO_DATE(DATA_PEDIDO, 'DD/MM/YYYY') <= :D", "5/3/2019", 0},
        {"TO_CHAR(DATA_PEDIDO, 'DD/MM/YYYY') = :D", "6/3/2019", 0},
        {"TO_CHAR(DATA_PEDIDO, 'DD/MM/YYYY') = :D", "06/03/2019", 1},
    };
    for (const auto& c : cases) {
        Query q(*conn);
        q.setText(QStringLiteral("SELECT COUNT(*) FROM QORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 2 AND ")
                  + QString::fromUtf8(c.where));
        // Bound as a string on purpose. The statement's text holds only :D, so the choice between
        // date and text can't be made from a literal during translation and has to come from the
        // values compared.
        q.param(QStringLiteral("D")).setAsString(QString::fromUtf8(c.bound));
        q.open();
        // COUNT(*) gives one row even when nothing matches, so the value can be read without
        // testing eof().
        EXPECT_EQ(q.value(0).toInt(), c.rows) << c.where << " with " << c.bound;
    }
}

TEST_F(DialectFunctions, FormatsAreReadForEachRowWhenTheyChange)
{
    // SQLite keeps a constant format between rows; one that changes must be read again.
    Query q(*conn);
    // Three rows with three formats, the last one also changing from a date to a number. K is
    // there to fix the order, as UNION ALL promises none; without it the list below could differ
    // although each value is right.
    q.setText(QStringLiteral(
        "SELECT TO_CHAR(D, F) FROM (SELECT DATA_PEDIDO D, 'DD/MM/YYYY' F, 1 K FROM QORVA_VEN.PEDIDO "
        "WHERE SEQUENCIAL_PEDIDO = 2 UNION ALL SELECT DATA_PEDIDO, 'HH24\"h\"MI', 2 FROM QORVA_VEN.PEDIDO "
        "WHERE SEQUENCIAL_PEDIDO = 2 UNION ALL SELECT 7, '000', 3 FROM DUAL) ORDER BY K"));
    q.open();
    QStringList got;
    // Each row is read before next() moves on, which is when the format function meets the
    // following row's format.
    for (; !q.eof(); q.next())
        got << q.value(0).toString();
    EXPECT_EQ(got, (QStringList{QStringLiteral("06/03/2019"), QStringLiteral("14h07"), QStringLiteral(" 007")}));
}

TEST_F(DialectFunctions, AFormatGivesEachRowsOwnDateWhenDatesRepeatAndChange)
{
    // The last date's text is kept between rows of one format: an equal date, another one, the
    // first again, and a text Oracle reads otherwise must each give their own.
    Query q(*conn);
    // The format is constant here and only the date changes. Row 4 returns to the first date after
    // another one, so a remembered text that isn't replaced together with its date would show up
    // there as 04/11/2026. Row 5 is written day first and without a time, and is expected at
    // midnight.
    q.setText(QStringLiteral(
        "SELECT TO_CHAR(D, 'DD/MM/YYYY HH24:MI') FROM (SELECT '2026-11-03 08:15:00' D, 1 K FROM DUAL "
        "UNION ALL SELECT '2026-11-03 08:15:00', 2 FROM DUAL UNION ALL SELECT '2026-11-04 23:59:59', 3 "
        "FROM DUAL UNION ALL SELECT '2026-11-03 08:15:00', 4 FROM DUAL UNION ALL SELECT '05/11/2026', 5 "
        "FROM DUAL) ORDER BY K"));
    q.open();
    QStringList got;
    for (; !q.eof(); q.next())
        got << q.value(0).toString();
    EXPECT_EQ(got, (QStringList{QStringLiteral("03/11/2026 08:15"), QStringLiteral("03/11/2026 08:15"),
                                QStringLiteral("04/11/2026 23:59"), QStringLiteral("03/11/2026 08:15"),
                                QStringLiteral("05/11/2026 00:00")}));
}

// These are whole statements, not expressions, because some of them fail on the table or column
// name. DECODE('abc', 0, ...) fails since the number 0 as first search value makes the text be
// converted; DECODE('B', 'A', ...) in the results above compares texts and doesn't.
TEST_F(DialectFunctions, RaiseOracleErrors)
{
    const struct
    {
        const char* sql;
        // The message is compared whole. For a stored function that doesn't exist it carries the
        // translated name, QORVA__PKG_QORVA__GET_EMPRESA, and not the dotted one of the statement.
        const char* message;
    } cases[] = {
        {"SELECT DECODE('abc', 0, 'zero', 'other') FROM DUAL", "ORA-01722: invalid number"},
        {"SELECT TO_NUMBER('1x') FROM DUAL", "ORA-01722: invalid number"},
        {"SELECT * FROM QORVA_VEN.NADA", "ORA-00942: table or view does not exist"},
        {"SELECT NADA FROM DUAL", "ORA-00904: \"NADA\": invalid identifier"},
        {"SELECT QORVA.PKG_QORVA.GET_EMPRESA FROM DUAL",
         "ORA-00904: \"QORVA__PKG_QORVA__GET_EMPRESA\": invalid identifier"},
        {"SELECT TO_DATE('31/02/2019', 'DD/MM/YYYY') FROM DUAL",
         "ORA-01839: date not valid for month specified"},
    };
    for (const auto& c : cases) {
        try {
            scalar(QString::fromUtf8(c.sql));
            // Reached only when the statement succeeds. Without this line a missing error would
            // pass unnoticed, since the comparison stands in the catch block.
            ADD_FAILURE() << c.sql << " did not fail";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.sql;
        }
    }
}

// Values at the edges of what the functions take: far, infinite and not-a-number positions,
// numbers too large for any format, digits of other scripts, fields out of range. SQLite reads
// 1e999 as infinity and makes NULL of a NaN it computes.
TEST_F(DialectFunctions, EdgeValuesGiveOraclesResultsOrErrors)
{
    // Shared by the rows where a letter or a digit of another script stands in a date's number
    // field.
    const char* notNumeric = "ORA-01858: a non-numeric character was found where a numeric was expected";
    // Positions and lengths lose their fraction first: SUBSTR('abcdef', 2.9, 2.9) works as 2, 2
    // and gives bc, and 0.5 becomes 0, which counts as position 1. A computed NaN reaches the
    // function as NULL and gives NULL, but the text 'NaN' has to be converted and is an invalid
    // number. With HH12 and no meridian, 12:30 is half past midnight.
    const struct
    {
        const char* expr;
        const char* expected; // Oracle's result, or its error
    } cases[] = {
        {"SUBSTR('abcdef', 1, 1e300)", "abcdef"},
        {"SUBSTR('abcdef', 2, 1e999)", "bcdef"},
        {"SUBSTR('abcdef', 1e300)", "<NULL>"},
        {"SUBSTR('abcdef', -1e300, 2)", "<NULL>"},
        {"SUBSTR('abcdef', 1e999)", "<NULL>"},
        {"SUBSTR('abcdef', -1e999)", "<NULL>"},
        {"SUBSTR('abcdef', 1, -1e300)", "<NULL>"},
        {"SUBSTR('abcdef', 9223372036854775807, 9223372036854775807)", "<NULL>"},
        {"SUBSTR('abcdef', -9223372036854775808)", "<NULL>"},
        {"SUBSTR('abcdef', 2.9, 2.9)", "bc"},
        {"SUBSTR('abcdef', -2.5)", "ef"},
        {"SUBSTR('abcdef', 0.5, 1)", "a"},
        {"SUBSTR('abcdef', 1, 0.9)", "<NULL>"},
        {"SUBSTR('abcdef', 1e999 - 1e999)", "<NULL>"},
        {"SUBSTR('abcdef', 1, 1e999 * 0)", "<NULL>"},
        {"SUBSTR('abcdef', 'NaN')", "ORA-01722: invalid number"},
        {"SUBSTR('abcdef', 1, 'NaN')", "ORA-01722: invalid number"},
        {"TO_CHAR(1e999, '99999')", "######"},
        {"TO_CHAR(-1e999, '0000')", "#####"},
        {"TO_CHAR(1e999, '9G990D00')", "#########"},
        {"TO_CHAR(1e300, '99999')", "######"},
        {"TO_CHAR(-1e300, 'FM9G999')", "########"},
        {"TO_CHAR(1e20, '999999999999999999999')", " 100000000000000000000"},
        {"TO_CHAR(TO_NUMBER(TO_CHAR(-1.7976931348623157e308)))", "-1.7976931348623157E+308"},
        {"TO_CHAR(TO_NUMBER(TO_CHAR(1.2345678901234567e300)))", "1.23456789012346E+300"},
        {"TO_NUMBER('١٢٣')", "ORA-01722: invalid number"},
        {"TO_NUMBER('１２')", "ORA-01722: invalid number"},
        {"TO_DATE('٠٥/٠٣/٢٠١٩', 'DD/MM/YYYY')", notNumeric},
        {"TO_DATE('０５/０３/２０１９', 'DD/MM/YYYY')", notNumeric},
        {"TO_DATE('O5/03/2019', 'DD/MM/YYYY')", notNumeric},
        {"TO_DATE('05/03/2019 12:30', 'DD/MM/YYYY HH12:MI')", "2019-03-05 00:30:00"},
        {"TO_DATE('05/03/2019 11:30', 'DD/MM/YYYY HH:MI')", "2019-03-05 11:30:00"},
        {"TO_DATE('05/03/2019 13:00', 'DD/MM/YYYY HH12:MI')", "ORA-01849: hour must be between 1 and 12"},
        {"TO_DATE('05/03/2019 00:00', 'DD/MM/YYYY HH12:MI')", "ORA-01849: hour must be between 1 and 12"},
        {"TO_DATE('05/03/2019 25:00', 'DD/MM/YYYY HH24:MI')", "ORA-01850: hour must be between 0 and 23"},
        {"TO_DATE('05/03/2019 23:60', 'DD/MM/YYYY HH24:MI')", "ORA-01851: minutes must be between 0 and 59"},
        {"TO_DATE('05/03/2019 23:59:60', 'DD/MM/YYYY HH24:MI:SS')",
         "ORA-01852: seconds must be between 0 and 59"},
        {"TO_DATE('05/13/2019', 'DD/MM/YYYY')", "ORA-01843: not a valid month"},
        {"TO_DATE('32/01/2019', 'DD/MM/YYYY')", "ORA-01847: day of month must be between 1 and last day of month"},
        {"TO_DATE('00/01/2019', 'DD/MM/YYYY')", "ORA-01847: day of month must be between 1 and last day of month"},
        {"TO_DATE('29/02/2019', 'DD/MM/YYYY')", "ORA-01839: date not valid for month specified"},
        {"TO_DATE('29/02/2020', 'DD/MM/YYYY')", "2020-02-29 00:00:00"},
        {"TO_DATE('01/01/0000', 'DD/MM/YYYY')",
         "ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
        {"TO_DATE('01/01', 'DD/MM/YYYY')", "ORA-01840: input value not long enough for date format"},
        // Quoted text: its letters and digits as written, in any case; others still refused.
        {"TO_DATE('05/03/2019 as 10h', 'DD/MM/YYYY \"as\" HH24\"h\"')", "2019-03-05 10:00:00"},
        {"TO_DATE('05/03/2019 AS 10', 'DD/MM/YYYY \"as\" HH24')", "2019-03-05 10:00:00"},
        {"TO_DATE('05/03/2019 0 10', 'DD/MM/YYYY \"0\" HH24')", "2019-03-05 10:00:00"},
        {"TO_DATE('05/03/2019 em 10', 'DD/MM/YYYY \"as\" HH24')", "ORA-01861: literal does not match format string"},
    };
    for (const auto& c : cases) {
        // Takes either the result or the error's message, so that one comparison serves both kinds
        // of row and a wrong kind shows what came instead.
        QString got;
        try {
            got = scalar(QStringLiteral("SELECT %1 FROM DUAL").arg(QString::fromUtf8(c.expr)));
        } catch (const DbError& e) {
            got = e.message();
        }
        EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.expr;
    }
}

TEST_F(DialectFunctions, ErrorOnALaterRowIsRaised)
{
    // DECODE fails only on the row whose text is not a number; the row set must not just end.
    Query q(*conn);
    // The descending ROWID puts an order whose value converts to a number first and one with a
    // text later. NVL turns a missing CLIENTE into '0', which converts, so the first row gets
    // through.
    q.setText(QStringLiteral("SELECT DECODE(NVL(CLIENTE, '0'), 0, 1, 2) FROM QORVA_VEN.PEDIDO "
                             "ORDER BY ROWID DESC"));
    q.open();
    // The first row has to arrive intact, which proves that the error below belongs to a later row
    // and not to opening the statement.
    EXPECT_FALSE(q.eof());
    // Ending the rows quietly would look to the caller like a complete but shorter result, so the
    // error must come out of next() itself.
    EXPECT_THROW(q.next(), DbError);
    // The failed step also closes the query, leaving no half-read row set behind.
    EXPECT_FALSE(q.isOpen());
}

TEST_F(DialectFunctions, SysdateIsALocalDateTimeInWholeSeconds)
{
    Query q(*conn);
    // The quoted alias keeps its mixed case, and the value is then fetched by that name. SYSDATE
    // stands without parentheses, as Oracle writes it, so the translation is part of what is
    // tested.
    q.setText(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    q.open();
    const QDateTime now = q.asDateTime(QStringLiteral("Data"));
    // ASSERT ends the test here, because the time and the difference of an invalid date would say
    // nothing.
    ASSERT_TRUE(now.isValid());
    EXPECT_EQ(now.time().msec(), 0);
    // Five seconds allow for the time between running the query and reading the clock. The
    // comparison is with local time, so a SYSDATE in UTC would be hours off wherever the machine's
    // zone differs from it.
    EXPECT_LE(qAbs(now.secsTo(QDateTime::currentDateTime())), 5);
}

} // namespace r14::db::test
