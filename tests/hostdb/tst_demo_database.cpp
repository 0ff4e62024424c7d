// The demo generator: reproducible files and data on every path the report reads.
#include "host_test_support.h"
#include "support/temp_dir.h"

#include "hostdb/demo_database.h"
#include "hostdb/host_connection.h"
#include "hostdb/host_session.h"
#include "hostdb/host_schema.h"
#include "hostdb/sqlite_util.h"
#include "platform/db/oracle_translator.h"
#include "platform/db/mem_dataset.h"
#include "platform/db/query.h"
#include "reports/shipping_quarters/shipping_quarters_columns.h"
#include "reports/shipping_quarters/shipping_quarters_data.h"
#include "reports/shipping_quarters/shipping_quarters_run.h"
#include "session/global_library.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace r14::hostdb;
using namespace r14::hostdb::test;

namespace {

// Tests the demo database generator by creating files in temporary directories and looking at the
// result as bytes, as plain SQL counts and through the report itself. The first tests create small
// files of their own to check repeatability, overwriting and refused options. The DemoCoverage
// tests share one file, created once before the first of them, and compare its content with the
// numbers asked for and with the summary the generator returned. The last two go through a
// logged-on connection, because they need the report's own statements, and check the query plan
// and the row order.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty array, just like a file of no bytes, so a caller that
    // compares two results must first check that one has content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lets a test name just the options it varies. The overwrite flag is not touched, so it keeps the
// default of DemoOptions, which the overwrite test expects to be off.
DemoOptions demoOptions(int quarters, std::uint64_t seed = 1, char weight = 'S')
{
    DemoOptions options;
    options.quarters = quarters;
    options.seed = seed;
    options.configWeight = weight;
    return options;
}

TEST(DemoDatabase, SameSeedAndSizeGiveTheSameFile)
{
    r14::test::TempDir tmp;
    createDemoDatabase(tmp.file(QStringLiteral("a.db")), demoOptions(300, 7));
    createDemoDatabase(tmp.file(QStringLiteral("b.db")), demoOptions(300, 7));
    // Same size, different seed: without this third file a generator that ignored its seed would
    // pass.
    createDemoDatabase(tmp.file(QStringLiteral("c.db")), demoOptions(300, 8));
    const QByteArray a = fileBytes(tmp.file(QStringLiteral("a.db")));
    // Two unreadable files would both read as empty and compare equal, so the test stops here in
    // that case.
    ASSERT_FALSE(a.isEmpty());
    // The whole file is compared, SQLite header and page layout included, so even a random
    // password salt in the generated data would break the equality.
    EXPECT_EQ(a, fileBytes(tmp.file(QStringLiteral("b.db"))));
    EXPECT_NE(a, fileBytes(tmp.file(QStringLiteral("c.db"))));
}

TEST(DemoDatabase, RefusesToOverwriteUnlessAsked)
{
    r14::test::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("demo.db"));
    createDemoDatabase(path, demoOptions(40));
    // The sizes differ, 40 and then 80, so the result of the later forced run cannot be mistaken
    // for that of the first file.
    EXPECT_THROW(createDemoDatabase(path, demoOptions(80)), HostDbError);
    DemoOptions again = demoOptions(80);
    again.overwrite = true;
    // The summary must report the new run's 80 quarters, neither the 40 of the replaced file nor
    // the 120 of both together.
    EXPECT_EQ(createDemoDatabase(path, again).loadedQuarters, 80);
}

TEST(DemoDatabase, BadOptionsLeaveNoFile)
{
    r14::test::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("demo.db"));
    EXPECT_THROW(createDemoDatabase(path, demoOptions(10, 1, 'X')), HostDbError);
    // A file left behind by a refused call would make the next, correct call fail as an attempt to
    // overwrite.
    EXPECT_FALSE(QFile::exists(path));
}

// Every path of the report's data, counted on a small file. Each row names the path and the
// SQL that counts its rows; all must be present.
class DemoCoverage : public ::testing::Test
{
protected:
    // Runs once for the suite, since generating the file for each test would repeat the same work.
    // The weight 'P' differs from the default 'S' of demoOptions, so the "configuration as asked"
    // row shows that the option reaches the database.
    static void SetUpTestSuite()
    {
        // Held by pointer so that the directory, and the file in it, outlives the single tests and
        // goes away at a known moment in TearDownTestSuite.
        s_tmp = new r14::test::TempDir;
        s_summary = createDemoDatabase(s_tmp->file(QStringLiteral("demo.db")), demoOptions(kQuarters, 1, 'P'));
    }
    static void TearDownTestSuite()
    {
        delete s_tmp;
        s_tmp = nullptr;
    }

    // Runs sql on a plain SQLite handle, without the Oracle translation, which is why the table
    // names are written as quoted "SCHEMA.TABLE". A statement that yields no row gives -1, which
    // fails a check for more than zero as well as a check for an exact count. The file is opened
    // anew for each call, so no state passes between counts.
    static qint64 count(const char* sql)
    {
        SqliteDatabase db(s_tmp->file(QStringLiteral("demo.db")), SqliteDatabase::Mode::OpenExisting);
        SqliteStatement stmt(db.handle(), sql);
        return stmt.step() ? stmt.int64(0) : -1;
    }

    // Both the size asked of the generator and the figure the tests expect back, so it can be
    // changed in one place as long as every path in kPaths still gets rows.
    static constexpr int kQuarters = 400;
    // Valid from SetUpTestSuite to TearDownTestSuite; count() and the tests dereference it without
    // a check.
    static inline r14::test::TempDir* s_tmp = nullptr;
    // What the generator claims to have written, kept to be held against what SQL finds in the
    // file.
    static inline DemoSummary s_summary;
};

// Pieces as the report joins them: the loaded piece's entry, the quarter's entry by box number.
#define PIECES                                                                                     \
    R"( FROM "QORVA_VEN.ITEM_PEDIDO_LOTE" IPL)"                                                    \
    R"( JOIN "QORVA_PCP.LOTE_ENTRADA" LO ON LO.ID_ITEM_PEDIDO_LOTE = IPL.ID_ITEM_PEDIDO_LOTE)"     \
    R"( JOIN "QORVA_PCP.LOTE_ENTRADA" LOQ ON LOQ.NUMERO_CAIXA = LO.NUMERO_CAIXA)"                  \
    R"( JOIN "QORVA_PCP.QUARTEIO" Q ON Q.ID_LOTE_ENTRADA = LOQ.ID_LOTE_ENTRADA)"                   \
    R"( JOIN "QORVA_PEC.REGISTRO_ABATE" R ON R.ID_REGISTRO_ABATE = Q.ID_REGISTRO_ABATE)"           \
    R"( JOIN "QORVA_VEN.PRODUTO" PR ON PR.SEQUENCIAL_PRODUTO = IPL.SEQUENCIAL_PRODUTO)"            \
    R"( LEFT JOIN "QORVA_PCP.FAMILIA_MATERIA_PRIMA" FM ON FM.CODIGO_MATERIAL = PR.CODIGO_MATERIAL)" \
    R"( LEFT JOIN "QORVA_PCP.FAMILIA" F ON F.ID_FAMILIA = FM.ID_FAMILIA)"

// The statement must give one number in its first column, above zero exactly when the path has
// data.
struct PathCase
{
    // Shown when the check fails, to tell which path has no rows.
    const char* path;
    const char* sql;
};

// PIECES starts with a space and its FROM, so the adjacent literals join into one statement and a
// condition must bring its own leading space. Its rows are joined rows: a piece whose material is
// in two families appears twice. The DISTINCT row measures just that: 400 pieces giving 410 rows
// would count 10. Rows with a subtraction set a higher bar: "several loading days" takes 2 off, so
// two days give 0 and fail, and three give 1 and pass.
const PathCase kPaths[] = {
    {"group 1 Traseiro", "SELECT COUNT(*)" PIECES " WHERE F.REFERENCIA_RASTREABILIDADE = 1"},
    {"group 2 Ponta de Agulha", "SELECT COUNT(*)" PIECES " WHERE F.REFERENCIA_RASTREABILIDADE = 2"},
    {"group 3 Dianteiro", "SELECT COUNT(*)" PIECES " WHERE F.REFERENCIA_RASTREABILIDADE = 3"},
    {"family of group 0", "SELECT COUNT(*)" PIECES " WHERE F.REFERENCIA_RASTREABILIDADE = 0"},
    {"family without a group", "SELECT COUNT(*)" PIECES " WHERE F.ID_FAMILIA IS NOT NULL AND F.REFERENCIA_RASTREABILIDADE IS NULL"},
    {"product without a family", "SELECT COUNT(*)" PIECES " WHERE FM.ID_FAMILIA IS NULL"},
    {"material in two families (DISTINCT)", "SELECT COUNT(*) - COUNT(DISTINCT IPL.ID_ITEM_PEDIDO_LOTE)" PIECES},
    {"side A", "SELECT COUNT(*)" PIECES " WHERE Q.BANDA = 1 AND LOQ.ID_ITEM_RECEPCAO_PRODUTO IS NULL"},
    {"side B", "SELECT COUNT(*)" PIECES " WHERE Q.BANDA = 2 AND LOQ.ID_ITEM_RECEPCAO_PRODUTO IS NULL"},
    {"received quarter", "SELECT COUNT(*)" PIECES
     R"( JOIN "QORVA_VEN.ITEM_RECEPCAO_PRODUTO" IRP ON IRP.ID_ITEM_RECEPCAO_PRODUTO = LOQ.ID_ITEM_RECEPCAO_PRODUTO)"
     R"( JOIN "QORVA_VEN.RECEPCAO_PRODUTO" RP ON RP.ID_RECEPCAO_PRODUTO = IRP.ID_RECEPCAO_PRODUTO)"
     R"( WHERE R.ID_LOTE_ABATE IS NULL AND IRP.SIF NOT IN (123, 4567))"},
    {"reception without destination", R"(SELECT COUNT(*) FROM "QORVA_VEN.RECEPCAO_PRODUTO" WHERE ID_DESTINO_ABATE IS NULL)"},
    {"loaded through a separate entry", "SELECT COUNT(*)" PIECES " WHERE LO.ID_LOTE_ENTRADA <> LOQ.ID_LOTE_ENTRADA"},
    {"loaded and entry weights differ", "SELECT COUNT(*)" PIECES " WHERE IPL.PESO <> LO.PESO"},
    {"entry with its own SIF", "SELECT COUNT(*)" PIECES " WHERE LO.CODIGO_SIF IS NOT NULL"},
    {"company 2 pieces", "SELECT COUNT(*)" PIECES " WHERE R.CODIGO_EMPRESA = 2"},
    {"line of another company", R"(SELECT COUNT(*) FROM "QORVA_PCP.LINHA_PRODUCAO" WHERE CODIGO_EMPRESA = 2 AND ATIVA = 1)"},
    {"inactive line", R"(SELECT COUNT(*) FROM "QORVA_PCP.LINHA_PRODUCAO" WHERE ATIVA = 0)"},
    {"line of another process", R"(SELECT COUNT(*) FROM "QORVA_PCP.LINHA_PRODUCAO" WHERE TIPO_PROCESSO <> 'M')"},
    {"line with SIF and place", R"(SELECT COUNT(*) FROM "QORVA_PCP.LINHA_PRODUCAO" WHERE SIF IS NOT NULL AND LOCAL_PRODUCAO IS NOT NULL)"},
    {"line with place only", R"(SELECT COUNT(*) FROM "QORVA_PCP.LINHA_PRODUCAO" WHERE SIF IS NULL AND LOCAL_PRODUCAO IS NOT NULL)"},
    {"destination without SIGLA", R"(SELECT COUNT(*) FROM "QORVA_PEC.DESTINO_ABATE" WHERE SIGLA IS NULL)"},
    {"inactive destination", R"(SELECT COUNT(*) FROM "QORVA_PEC.DESTINO_ABATE" WHERE ATIVO = 0)"},
    {"final destination of side A", R"(SELECT COUNT(*) FROM "QORVA_PEC.REGISTRO_ABATE" WHERE PROCEDENCIA_FINAL IS NOT NULL)"},
    {"final destination of side B only", R"(SELECT COUNT(*) FROM "QORVA_PEC.REGISTRO_ABATE" WHERE PROCEDENCIA_FINAL IS NULL AND PROCEDENCIA_FINAL_B IS NOT NULL)"},
    {"destination from the lot", R"(SELECT COUNT(*) FROM "QORVA_PEC.REGISTRO_ABATE" R JOIN "QORVA_PEC.LOTE_ABATE" L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE WHERE R.PROCEDENCIA_FINAL IS NULL AND R.PROCEDENCIA_FINAL_B IS NULL AND L.ID_DESTINO_ABATE IS NOT NULL)"},
    {"destination from the stock entry", R"(SELECT COUNT(*) FROM "QORVA_PEC.REGISTRO_ABATE" R JOIN "QORVA_PEC.LOTE_ABATE" L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE WHERE R.PROCEDENCIA_FINAL IS NULL AND R.PROCEDENCIA_FINAL_B IS NULL AND L.ID_DESTINO_ABATE IS NULL)"},
    {"sides with different destinations", R"(SELECT COUNT(*) FROM "QORVA_PEC.REGISTRO_ABATE_DESTINO" A WHERE A.LADO = 'A' AND NOT EXISTS (SELECT 1 FROM "QORVA_PEC.REGISTRO_ABATE_DESTINO" B WHERE B.ID_REGISTRO_ABATE = A.ID_REGISTRO_ABATE AND B.LADO = 'B' AND B.ID_DESTINO_ABATE = A.ID_DESTINO_ABATE))"},
    {"carcass without address", R"(SELECT COUNT(*) FROM "QORVA_PEC.REGISTRO_ABATE" WHERE ID_ENDERECO_ALMOXARIFADO IS NULL)"},
    {"carcass with side B address", R"(SELECT COUNT(*) FROM "QORVA_PEC.REGISTRO_ABATE" WHERE ID_ENDERECO_ALMOXARIFADO_B IS NOT NULL)"},
    {"animal document", R"(SELECT COUNT(*) FROM "QORVA_PEC.REGISTRO_ABATE" WHERE ID_DIA IS NOT NULL)"},
    {"ear tag only", R"(SELECT COUNT(*) FROM "QORVA_PEC.REGISTRO_ABATE" WHERE ID_DIA IS NULL AND NUMERO_BRINCO IS NOT NULL)"},
    {"order without invoice", R"(SELECT COUNT(*) FROM "QORVA_VEN.PEDIDO" P WHERE NOT EXISTS (SELECT 1 FROM "QORVA_VEN.NOTA_FISCAL" N WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO))"},
    {"order with one invoice", R"(SELECT COUNT(*) FROM "QORVA_VEN.PEDIDO" P WHERE (SELECT COUNT(*) FROM "QORVA_VEN.NOTA_FISCAL" N WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) = 1)"},
    {"order with two invoices", R"(SELECT COUNT(*) FROM "QORVA_VEN.PEDIDO" P WHERE (SELECT COUNT(*) FROM "QORVA_VEN.NOTA_FISCAL" N WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) = 2)"},
    {"order without packing list", R"(SELECT COUNT(*) FROM "QORVA_VEN.PEDIDO" WHERE SEQUENCIAL_ROMANEIO IS NULL)"},
    {"order with packing list", R"(SELECT COUNT(*) FROM "QORVA_VEN.PEDIDO" P JOIN "QORVA_VEN.ROMANEIO" RO ON RO.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO)"},
    {"loading in November", R"(SELECT COUNT(*) FROM "QORVA_VEN.ITEM_PEDIDO_LOTE" WHERE DATA_MOVIMENTACAO LIKE '2026-11-%')"},
    {"loading in December", R"(SELECT COUNT(*) FROM "QORVA_VEN.ITEM_PEDIDO_LOTE" WHERE DATA_MOVIMENTACAO LIKE '2026-12-%')"},
    {"several loading days", R"(SELECT COUNT(DISTINCT SUBSTR(DATA_MOVIMENTACAO, 1, 10)) - 2 FROM "QORVA_VEN.ITEM_PEDIDO_LOTE")"},
    {"quarter not shipped", R"(SELECT COUNT(*) FROM "QORVA_PCP.QUARTEIO" Q JOIN "QORVA_PCP.LOTE_ENTRADA" LOQ ON LOQ.ID_LOTE_ENTRADA = Q.ID_LOTE_ENTRADA WHERE NOT EXISTS (SELECT 1 FROM "QORVA_PCP.LOTE_ENTRADA" LO WHERE LO.NUMERO_CAIXA = LOQ.NUMERO_CAIXA AND LO.ID_ITEM_PEDIDO_LOTE IS NOT NULL))"},
    {"side disqualification on, emission date on", R"(SELECT COUNT(*) FROM "QORVA_PEC.PARAMETROS" WHERE CODIGO_EMPRESA = 1 AND UTILIZA_DESCLASSIFICACAO_BANDA = 1 AND DATA_EMISSAO_RELATORIO = 1)"},
    {"side disqualification off", R"(SELECT COUNT(*) FROM "QORVA_PEC.PARAMETROS" WHERE CODIGO_EMPRESA = 2 AND UTILIZA_DESCLASSIFICACAO_BANDA = 0)"},
    {"configuration as asked", R"(SELECT COUNT(*) FROM "QORVA.CONFIG_QORVA" WHERE GERAR_ESTOQUE_ABATE = 'P')"},
    {"company 1 BMP logo", R"(SELECT COUNT(*) FROM "QORVA_FIS.EMPRESA" WHERE CODIGO_EMPRESA = 1 AND SUBSTR(LOGOTIPO, 1, 2) = CAST('BM' AS BLOB))"},
    {"company 2 without logo", R"(SELECT COUNT(*) FROM "QORVA_FIS.EMPRESA" WHERE CODIGO_EMPRESA = 2 AND LOGOTIPO IS NULL)"},
};

TEST_F(DemoCoverage, EveryPathOfTheReportHasRows)
{
    // Failures here do not stop the loop, so a single run names all the paths that have become
    // empty.
    for (const PathCase& c : kPaths)
        EXPECT_GT(count(c.sql), 0) << c.path;
}

TEST_F(DemoCoverage, ExactlyTheAskedNumberOfQuartersIsShipped)
{
    EXPECT_EQ(count(R"(SELECT COUNT(*) FROM "QORVA_VEN.ITEM_PEDIDO_LOTE")"), kQuarters);
    // DISTINCT is needed because a material in two families repeats its piece. The inner joins
    // drop a piece without an entry, quarter, carcass or product, so reaching 400 again means none
    // was lost on the way.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT IPL.ID_ITEM_PEDIDO_LOTE)" PIECES), kQuarters)
        << "every loaded piece reaches its quarter by box number";
    EXPECT_EQ(s_summary.loadedQuarters, kQuarters);
    // Stops the test on another size, as the next check indexes both companies.
    ASSERT_EQ(s_summary.companies.size(), 2);
    EXPECT_EQ(s_summary.companies[0].loadedQuarters + s_summary.companies[1].loadedQuarters, kQuarters);
    // More than the three lines found in the next test, which filters on active lines, process 'M'
    // and permission.
    EXPECT_EQ(s_summary.lines.size(), 5);
}

TEST_F(DemoCoverage, DemoCredentialsOpenAReadySession)
{
    // The default options log on as the demo user and enable the role, so this fails if the
    // generated file lacks either.
    auto connection = openHostConnection(s_tmp->file(QStringLiteral("demo.db")));
    // Written with Oracle names and run through the data-access layer, so the statement passes
    // only if translation, table access and the permission function work together.
    EXPECT_EQ(r14::hostdb::test::scalar(*connection, QStringLiteral("SELECT COUNT(*) FROM qorva_pcp.linha_producao l"
                                                                     " WHERE l.ativa = 1 AND l.tipo_processo = 'M'"
                                                                     " AND QORVA.PERMISSAO_EMPRESA(l.codigo_empresa) = 1"))
                  .toInt(),
              3);
}

// The demo's statistics lead the planner to plans the report can live with: no branch of the
// report's rows or of its legend reads every stock entry (the received quarters' branch did with
// ANALYZE's figures as they come, which count the entries of no receipt as one receipt's).
TEST_F(DemoCoverage, NoStatementOfTheReportScansEveryStockEntry)
{
    auto connection = openHostConnection(s_tmp->file(QStringLiteral("demo.db")));
    r14::shipping::ShippingQuartersData data(*connection);
    // The rows and the legend are separate statements with plans of their own, so a good plan for
    // one says nothing about the other.
    for (r14::db::Query* query : {&data.Q_Relatorio(), &data.Q_Legenda()}) {
        // The plan is asked for on the raw SQLite handle, which does not understand the Oracle
        // text, so the translation that the layer would make is done here by hand.
        const QString sql = r14::db::translateOracleToSqlite(query->text(), QString::fromLatin1(kDemoUser));
        // Uses the handle of the open host connection, where the stored functions are registered;
        // a plain handle like the one in count() could not prepare a statement that calls them.
        SqliteStatement plan(connection->sqliteHandle(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        int steps = 0;
        // Column 3 of EXPLAIN QUERY PLAN holds the description of the step. A full read begins
        // with "SCAN", an indexed one with "SEARCH", so "SEARCH LO USING INDEX ..." passes. The
        // prefix also catches LOQ, the second alias of the stock entries.
        for (; plan.step(); ++steps)
            EXPECT_FALSE(plan.text(3).startsWith(QLatin1String("SCAN LO"))) << plan.text(3).toStdString();
        // Without steps the loop above would pass with nothing checked; a long plan shows that the
        // whole statement was explained.
        EXPECT_GT(steps, 20);
    }
}

// The report's rows are sorted in memory, not by its statement: they must come out exactly as
// the statement followed by the report's ORDER BY gives them, ties included, on the demo's
// every kind of row (three branches; rows without chamber, lot or invoice; both orders inside
// a lot).
TEST_F(DemoCoverage, ReportRowsComeInTheOrderOfTheDatabasesSort)
{
    using namespace r14::shipping;
    // The run reads the configuration through the library's session module.
    r14::session::TGlobal_Library::setEmbeddedHostInstaller(&installHostObjects);
    r14::session::TGlobal_Library library;
    // Set before the run is opened, since code reached from the run finds the session through this
    // global and not through a parameter.
    r14::session::Global_Library = &library;
    library.applyDeploymentSettings(QStringLiteral("SQLite"), QString::fromLatin1(kDemoRolePassword));
    r14::db::Connection* connection = &library.DBXConnection();
    // The connection parameters must be complete before open(), which logs on with them.
    connection->params().setValue(QStringLiteral("Database"), s_tmp->file(QStringLiteral("demo.db")));
    connection->params().setValue(QStringLiteral("User_Name"), QString::fromLatin1(kDemoUser));
    connection->params().setValue(QStringLiteral("Password"), QString::fromLatin1(kDemoPassword));
    connection->params().setValue(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
    connection->open();
    ShippingQuartersRun run(*connection);
    run.open();
    // One run object serves both orderings, so the second pass also checks that a repeated
    // execute() replaces the earlier rows.
    for (const ShippingQuartersOrdering ordering :
         {ShippingQuartersOrdering::SlaughterSequence, ShippingQuartersOrdering::LoadingTime}) {
        ShippingQuartersFilter filter;
        // Takes the first line the run itself offers, so the test does not depend on the
        // generator's line numbers.
        filter.productionLine = run.data().cds_LinhaProducao().value(0, 0).toDouble();
        // With both date filters off, the rows are not narrowed by date, which the minimum of 300
        // below relies on.
        filter.slaughterDateFilter = false;
        filter.loadingDateFilter = false;
        filter.ordering = ordering;
        ASSERT_EQ(run.execute(filter), RunOutcome::Opened);
        const r14::db::MemDataset& rows = run.data().cds_Relatorio();

        // Read after execute(), so it is the statement as this filter and ordering left it. The
        // sort is added to a local copy and the report's own query stays as it was.
        r14::db::Query::Statement statement = run.data().Q_Relatorio().statement();
        // SQLite puts nulls first in an ascending sort and Oracle puts them last, so each of the
        // nine keys states NULLS LAST.
        statement.lines << QStringLiteral(
            "ORDER BY GRUPO NULLS LAST, DATA_SAIDA NULLS LAST, NUMERO_PEDIDO NULLS LAST,"
            " NOTA_SAIDA NULLS LAST, CODIGO_CAMARA NULLS LAST, CODIGO_PRODUTO NULLS LAST,"
            " LOTE NULLS LAST, ORDEM NULLS LAST, BANDA NULLS LAST");
        r14::db::Query sortedByTheDatabase(*connection);
        sortedByTheDatabase.setStatement(statement);
        r14::db::MemDataset expected;
        // The types must be set before the dataset opens. Otherwise the two sides could hold the
        // same value as different types, and the comparison below would fail without any
        // difference in order.
        for (const ShippingQuartersColumn& column : reportColumns())
            expected.setFieldType(QString(column.name), column.type);
        expected.open(sortedByTheDatabase);

        // The loop below reads both datasets by the row numbers of the first, so unequal counts
        // must stop the test.
        ASSERT_EQ(rows.recordCount(), expected.recordCount());
        EXPECT_GT(rows.recordCount(), 300);
        for (int row = 0; row < rows.recordCount(); ++row) {
            for (int col = 0; col < rows.fieldCount(); ++col) {
                // Stops at the first difference, because one misplaced row shifts those after it
                // and would flood the output.
                ASSERT_EQ(rows.value(row, col), expected.value(row, col))
                    << "row " << row << ", " << qPrintable(rows.field(col).name()) << ", ordering "
                    << int(ordering);
            }
        }
    }
}

} // namespace
