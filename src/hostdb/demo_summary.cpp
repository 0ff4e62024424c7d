/*
 * Reads the figures back from the tables instead of tallying them during generation, so they show
 * what was really stored. summarizeHostDatabase fills everything except the path and options,
 * which createDemoDatabase sets afterwards. describe() then formats the struct without touching
 * the database, so calling it on a summary that was not completed this way prints an empty path
 * and the default options.
 */
#include "hostdb/demo_database.h"

#include "hostdb/sqlite_util.h"

#include <QTextStream>

namespace r14::hostdb {

namespace {

// For a statement that yields one number. COUNT(*) without GROUP BY gives a row even on an empty
// table, so the 0 covers only a statement that returns no row.
qint64 count(sqlite3* db, const char* sql)
{
    SqliteStatement stmt(db, sql);
    return stmt.step() ? stmt.int64(0) : 0;
}

} // namespace

DemoSummary summarizeHostDatabase(sqlite3* db)
{
    DemoSummary summary;
    {
        // The second join on LOTE_ENTRADA goes by box number because a re-boxed piece has its
        // loading id on a separate entry, not on the quarter's own. If quarter index 2 is shipped,
        // box 1000002 has two entries and only the separate one passes the NOT NULL test, so it
        // counts once. Otherwise the entry joins to itself. As a subquery, the count also leaves a
        // company without loaded quarters in the list, with 0.
        SqliteStatement stmt(db, R"(SELECT E.CODIGO_EMPRESA, E.RAZAO_SOCIAL, E.SIF,)"
                                 R"( (SELECT COUNT(*) FROM "QORVA_PCP.QUARTEIO" Q)"
                                 R"(    JOIN "QORVA_PEC.REGISTRO_ABATE" R ON R.ID_REGISTRO_ABATE = Q.ID_REGISTRO_ABATE)"
                                 R"(    JOIN "QORVA_PCP.LOTE_ENTRADA" LOQ ON LOQ.ID_LOTE_ENTRADA = Q.ID_LOTE_ENTRADA)"
                                 R"(    JOIN "QORVA_PCP.LOTE_ENTRADA" LO ON LO.NUMERO_CAIXA = LOQ.NUMERO_CAIXA)"
                                 R"(   WHERE R.CODIGO_EMPRESA = E.CODIGO_EMPRESA AND LO.ID_ITEM_PEDIDO_LOTE IS NOT NULL))"
                                 R"( FROM "QORVA_FIS.EMPRESA" E ORDER BY E.CODIGO_EMPRESA)");
        // The braces fill Company in the order its fields are declared, so the select list, the
        // column indexes and the struct have to change together.
        while (stmt.step())
            summary.companies.append({int(stmt.int64(0)), stmt.text(1), int(stmt.int64(2)), stmt.int64(3)});
    }
    {
        SqliteStatement stmt(db, R"(SELECT ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA, TIPO_PROCESSO)"
                                 R"( FROM "QORVA_PCP.LINHA_PRODUCAO" ORDER BY ID_LINHA_PRODUCAO)");
        while (stmt.step())
            summary.lines.append({int(stmt.int64(0)), int(stmt.int64(1)), stmt.text(2), stmt.int64(3) == 1, stmt.text(4)});
    }
    {
        // A piece counts once per quarter group even when its material is in two families.
        SqliteStatement stmt(db, R"(SELECT G, COUNT(*) FROM (SELECT DISTINCT IPL.ID_ITEM_PEDIDO_LOTE,)"
                                 R"(   CASE WHEN FM.ID_FAMILIA IS NULL THEN 'sem família')"
                                 R"(        WHEN F.REFERENCIA_RASTREABILIDADE IS NULL THEN 'família sem grupo')"
                                 R"(        WHEN F.REFERENCIA_RASTREABILIDADE = 1 THEN '1 Traseiro')"
                                 R"(        WHEN F.REFERENCIA_RASTREABILIDADE = 2 THEN '2 Ponta de Agulha')"
                                 R"(        WHEN F.REFERENCIA_RASTREABILIDADE = 3 THEN '3 Dianteiro')"
                                 R"(        ELSE CAST(F.REFERENCIA_RASTREABILIDADE AS TEXT) || ' Sem Grupo de Família' END AS G)"
                                 R"(  FROM "QORVA_VEN.ITEM_PEDIDO_LOTE" IPL)"
                                 R"(  JOIN "QORVA_VEN.PRODUTO" PR ON PR.SEQUENCIAL_PRODUTO = IPL.SEQUENCIAL_PRODUTO)"
                                 R"(  LEFT JOIN "QORVA_PCP.FAMILIA_MATERIA_PRIMA" FM ON FM.CODIGO_MATERIAL = PR.CODIGO_MATERIAL)"
                                 R"(  LEFT JOIN "QORVA_PCP.FAMILIA" F ON F.ID_FAMILIA = FM.ID_FAMILIA))"
                                 R"( GROUP BY G ORDER BY G)");
        // The leading digit makes the sort follow the group number, with the two labels without a
        // digit last. A group with no loaded piece is absent, not listed as 0. A material in
        // families of different groups would count once in each, and the figures would then add up
        // to more than the loaded total.
        while (stmt.step())
            summary.groups.append({stmt.text(0), stmt.int64(1)});
    }
    summary.carcasses = count(db, R"(SELECT COUNT(*) FROM "QORVA_PEC.REGISTRO_ABATE")");
    // One row per loaded piece. The generator stops exactly at its target, so on a fresh demo file
    // this equals options.quarters.
    summary.loadedQuarters = count(db, R"(SELECT COUNT(*) FROM "QORVA_VEN.ITEM_PEDIDO_LOTE")");
    // Only the quarter's own entry carries the receipt item, so re-boxing does not count a quarter
    // twice. Received quarters that were not shipped are included, so this is not a part of
    // loadedQuarters.
    summary.receivedQuarters = count(db, R"(SELECT COUNT(*) FROM "QORVA_PCP.LOTE_ENTRADA")"
                                         R"( WHERE ID_ITEM_RECEPCAO_PRODUTO IS NOT NULL)");
    summary.orders = count(db, R"(SELECT COUNT(*) FROM "QORVA_VEN.PEDIDO")");
    summary.ordersWithPackingList = count(db, R"(SELECT COUNT(*) FROM "QORVA_VEN.PEDIDO" WHERE SEQUENCIAL_ROMANEIO IS NOT NULL)");
    // The generator gives an order id % 3 invoices, so orders 1 to 3 yield 1 + 2 + 0 = 3.
    summary.invoices = count(db, R"(SELECT COUNT(*) FROM "QORVA_VEN.NOTA_FISCAL")");
    return summary;
}

QString DemoSummary::describe() const
{
    QString text;
    QTextStream out(&text);
    out << "Demo host database " << path << " (seed " << qulonglong(options.seed) << ", "
        << options.quarters << " shipped quarters, GERAR_ESTOQUE_ABATE = " << QLatin1Char(options.configWeight)
        << ")\n";
    out << "Companies:\n";
    for (const Company& c : companies)
        out << "  " << c.code << "  " << c.name << " (SIF " << c.sif << "): " << c.loadedQuarters
            << " loaded quarters\n";
    out << "Production lines:\n";
    for (const Line& l : lines)
        out << "  " << l.id << "  " << l.description << " (company " << l.company << ", "
            << (l.active ? "active" : "inactive") << ", process " << l.processType << ")\n";
    out << "Loaded quarters per group:\n";
    for (const Group& g : groups)
        out << "  " << g.label << ": " << g.loadedQuarters << "\n";
    // These are counted figures, whereas the quarters in the heading are the number requested.
    out << "Carcasses: " << carcasses << ", loaded quarters: " << loadedQuarters
        << ", received quarters: " << receivedQuarters << "\n";
    out << "Orders: " << orders << " (" << ordersWithPackingList << " with a packing list), invoices: "
        << invoices << "\n";
    out << "Logon: user " << kDemoUser << " (demo credentials, see README)\n";
    return text;
}

} // namespace r14::hostdb
