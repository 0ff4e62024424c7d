// Report data of the shipping-quarters report on a small embedded host database. Every
// expected value comes from the rows the test itself inserts.

#include "shipping_fixture.h"

#include "platform/db/db_error.h"
#include "platform/db/mem_dataset.h"
#include "platform/db/sql_trace.h"
#include "reports/shipping_quarters/shipping_quarters_columns.h"
#include "reports/shipping_quarters/shipping_quarters_data.h"
#include "reports/shipping_quarters/shipping_quarters_error.h"
#include "reports/shipping_quarters/shipping_quarters_run.h"

#include "support/temp_dir.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using r14::db::DbError;
using r14::db::FieldType;
using r14::db::MemDataset;
using r14::shipping::RunOutcome;
using r14::shipping::ShippingQuartersData;
using r14::shipping::ShippingQuartersError;
using r14::shipping::ShippingQuartersFilter;
using r14::shipping::ShippingQuartersOrdering;
using r14::shipping::ShippingQuartersRun;
using namespace r14::test;

namespace {

// The group name of families whose group is 0. Families with no group at all are a different case:
// they are left out of the rows altogether.
const QString kSemGrupo = QStringLiteral("Sem Grupo de Família (Traseiro, Dianteiro e Ponta de Agulha)");

ShippingQuartersFilter allFiltersOff()
{
    ShippingQuartersFilter f;
    f.productionLine = kLine;
    f.slaughterDateFilter = false;
    f.loadingDateFilter = false;
    return f;
}

// Each test gets a fresh database holding just the pieces it adds, and one report run created on
// first use. run() executes that run with a filter, and the helpers then read the rows it left in
// the report dataset. Repeated calls in a test share the same run object, which lets tests check
// what one run leaves behind for the next.
class ShippingDataTest : public ::testing::Test
{
protected:
    // Declared first so that it outlives the run, which works on its connection.
    ShippingFixture fixture;
    std::unique_ptr<ShippingQuartersRun> runner;
    // Points into the run and is null until prepared() has been called, so column(), cell() and
    // pieces() must come after prepared() or run().
    ShippingQuartersData* data = nullptr;

    ShippingQuartersData& prepared()
    {
        // Opened late on purpose: a test can still add production lines or configuration first,
        // and opening the run then sees them.
        if (!runner) {
            runner = std::make_unique<ShippingQuartersRun>(fixture.connection());
            runner->open();
            data = &runner->data();
        }
        return *data;
    }

    // The report's run; true when rows were found.
    bool run(const ShippingQuartersFilter& filter)
    {
        // False means only that no rows were found. Errors pass through as exceptions, so a test
        // on a failing filter has to catch them.
        prepared();
        return runner->execute(filter) == RunOutcome::Opened;
    }

    QVariantList column(const QString& name)
    {
        MemDataset& ds = data->cds_Relatorio();
        const int col = ds.fieldIndex(name);
        // An ASSERT cannot be used in a function that returns a value, so a wrong column name is
        // recorded as a failure and the test goes on.
        EXPECT_GE(col, 0) << qPrintable(name);
        QVariantList values;
        for (int row = 0; row < ds.recordCount(); ++row)
            values << ds.value(row, col);
        return values;
    }

    QVariant cell(const QString& name, int row = 0)
    {
        // The column name is not checked here and the row must exist; a test normally asserts
        // run() first.
        MemDataset& ds = data->cds_Relatorio();
        return ds.value(row, ds.fieldIndex(name));
    }

    // Every value of every row, a line a row: readable when a comparison fails.
    static std::string rowsText(const MemDataset& ds)
    {
        QStringList rows;
        for (int row = 0; row < ds.recordCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < ds.fieldCount(); ++col)
                cells << ds.displayText(row, col);
            rows << cells.join(u'|');
        }
        return rows.join(u'\n').toStdString();
    }

    // ID_LOTE_ENTRADA of every report row, in report order.
    QList<int> pieces()
    {
        QList<int> ids;
        for (const QVariant& v : column(QStringLiteral("ID_LOTE_ENTRADA")))
            ids << v.toInt();
        return ids;
    }
};

// --- Columns and types -------------------------------------------------------------------

TEST_F(ShippingDataTest, ReportRowsHaveTheThirtyTwoColumnsInOrderWithTheirTypes)
{
    // The expected texts below come from the defaults of Piece: side 1, destination UE,
    // slaughtered on 1 December 2026, loaded on 10 December at 09:00, with the company's SIF 123.
    fixture.addPiece({});
    ASSERT_TRUE(run(allFiltersOff()));
    MemDataset& ds = data->cds_Relatorio();
    const auto columns = r14::shipping::reportColumns();
    // Asserted rather than expected, because the loop below indexes both lists up to 32.
    ASSERT_EQ(ds.fieldCount(), 32);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(ds.field(i).name(), QString(columns[i].name)) << i;
        EXPECT_EQ(ds.field(i).type(), columns[i].type) << qPrintable(ds.field(i).name());
    }
    // The loading moment is split over two columns: the date here with its time set to midnight,
    // the time of day in HORARIO_EXPEDICAO.
    EXPECT_EQ(cell("DATA_SAIDA").toDateTime(), QDateTime(QDate(2026, 12, 10), QTime(0, 0)));
    EXPECT_EQ(cell("NUMERO_PEDIDO").toString(), "PED-1");
    EXPECT_EQ(cell("CLIENTE").toString(), "7 - Açougue Bom Corte");
    EXPECT_EQ(cell("DESCRICAO_CAMARA").toString(), "3 - Câmara Três");
    EXPECT_EQ(cell("BANDA").toString(), "A");
    EXPECT_EQ(cell("NUMERO_DIA").toString(), "BR1");
    EXPECT_EQ(cell("HABILITACAO").toString(), "UE");
    EXPECT_EQ(cell("USUARIO").toString(), "DEMO");
    EXPECT_EQ(cell("SIF").toString(), "Serviço de Inspeção Federal - 123 - Campo Grande-MS");
    EXPECT_EQ(cell("LINHA_PRODUCAO").toString(), "(10) Linha Bovinos");
    // The traceability text starts with the SIF padded to four digits and the slaughter date as
    // day/month/year: 123 and 1 December 2026 give "0123-01/12/2026".
    EXPECT_EQ(cell("RASTREABILIDADE").toString(), "0123-01/12/2026-ØØ-Ø-Ø");
    EXPECT_EQ(cell("CODIGO_SIF").toString(), "123");
    EXPECT_EQ(cell("HORARIO_EXPEDICAO").toString(), "09:00:00");
    EXPECT_EQ(cell("TOTAL_ABATIDO").toDouble(), 0.0);
}

// --- Quarter groups ----------------------------------------------------------------------

TEST_F(ShippingDataTest, GroupZeroListsGroupsOneToThreeAndGroupZeroButNotFamiliesWithoutGroup)
{
    const int traseiro = fixture.addPiece({.family = FamTraseiro});
    const int ponta = fixture.addPiece({.family = FamPontaAgulha});
    const int dianteiro = fixture.addPiece({.family = FamDianteiro});
    const int zero = fixture.addPiece({.family = FamGrupoZero});
    // This piece is loaded like the others, but its family has no group, so it must be missing
    // from the result. Its id is not kept because nothing should match it.
    fixture.addPiece({.family = FamSemGrupo});

    ASSERT_TRUE(run(allFiltersOff()));
    EXPECT_EQ(data->referencia_rastreabilidade, 0);
    // Collected by piece id so that this check does not depend on the row order, which is compared
    // on its own below.
    QMap<int, QString> groupOf;
    for (int row = 0; row < data->cds_Relatorio().recordCount(); ++row)
        groupOf[cell("ID_LOTE_ENTRADA", row).toInt()] = cell("GRUPO", row).toString();
    const QMap<int, QString> expected{{traseiro, "Traseiro"}, {ponta, "Ponta de Agulha"},
                                      {dianteiro, "Dianteiro"}, {zero, kSemGrupo}};
    EXPECT_EQ(groupOf, expected);
    // Sorted by group name first.
    EXPECT_EQ(column("GRUPO"), (QVariantList{"Dianteiro", "Ponta de Agulha", kSemGrupo, "Traseiro"}));
}

TEST_F(ShippingDataTest, AFamilyOfGroupTwoSelectsEveryFamilyOfGroupTwo)
{
    // The two sequences fix the order of the rows, so the result can be compared as a list.
    const int first = fixture.addPiece({.family = FamPontaAgulha, .sequence = 1});
    const int second = fixture.addPiece({.family = FamPontaAgulha2, .sequence = 2});
    fixture.addPiece({.family = FamTraseiro});

    ShippingQuartersFilter f = allFiltersOff();
    // The filter takes the family code, ten times its id, and uses it only to find the group. The
    // piece of code 60 is therefore listed too, while the one of group 1 is not.
    f.family = 20; // code of the first family of group 2
    ASSERT_TRUE(run(f));
    EXPECT_EQ(data->referencia_rastreabilidade, 2);
    EXPECT_EQ(pieces(), (QList<int>{first, second}));
}

TEST_F(ShippingDataTest, UnknownFamilyKeepsThePreviousGroupAndFamilyZeroResetsIt)
{
    fixture.addPiece({.family = FamDianteiro});
    ShippingQuartersFilter f = allFiltersOff();
    f.family = 30;
    prepared().resolveQuarterGroup(f);
    EXPECT_EQ(data->referencia_rastreabilidade, 3);
    // No family has code 999, so nothing is found and the group 3 from the previous call stays.
    // The order of these calls matters because the group is kept in the data object.
    f.family = 999;
    data->resolveQuarterGroup(f);
    EXPECT_EQ(data->referencia_rastreabilidade, 3);
    f.family = 0;
    // Family 0 stands for all families, so it must clear the kept group; otherwise a run for all
    // would still be limited to group 3.
    data->resolveQuarterGroup(f);
    EXPECT_EQ(data->referencia_rastreabilidade, 0);
}

TEST_F(ShippingDataTest, AFamilyWithoutAGroupStopsTheRun)
{
    ShippingQuartersFilter f = allFiltersOff();
    // Code 50 is a family that exists but has no group. Unlike an unknown code, which keeps the
    // earlier group, it raises an error.
    f.family = 50;
    EXPECT_THROW(prepared().resolveQuarterGroup(f), ShippingQuartersError);
}

TEST_F(ShippingDataTest, AMaterialOfTwoFamiliesOfTheSameGroupGivesOneRow)
{
    // Material 7 reaches two families, so joining through them finds the piece twice. Listing it
    // twice would double its weight in the report.
    const int piece = fixture.addPiece({.family = FamDupla});
    ASSERT_TRUE(run(allFiltersOff()));
    EXPECT_EQ(pieces(), QList<int>{piece});
}

// --- Received quarters -------------------------------------------------------------------

TEST_F(ShippingDataTest, AReceivedQuarterIsListedWhateverItsSideWithItsOwnSif)
{
    // Side 2 and no side at all: the side that separates the own-slaughter branches must not keep
    // a received quarter out.
    const int sideB = fixture.addPiece({.side = 2, .received = true, .receivedSif = 123});
    const int noSide = fixture.addPiece({.side = 0, .received = true, .receivedSif = 123, .sequence = 2});
    ASSERT_TRUE(run(allFiltersOff()));
    EXPECT_EQ(pieces(), (QList<int>{sideB, noSide}));
    // For a received quarter the code is padded to four digits after a leading blank, where a
    // quarter of own slaughter shows plain "123".
    EXPECT_EQ(cell("CODIGO_SIF").toString(), " 0123");
    EXPECT_TRUE(cell("RASTREABILIDADE").toString().startsWith("0123-01/12/2026"));
    EXPECT_EQ(cell("BANDA", 0).toString(), "B");
    // Side 0 has no letter, so the cell is null rather than an empty or made-up side.
    EXPECT_TRUE(cell("BANDA", 1).isNull());
}

// --- Ordering ------------------------------------------------------------------------------

struct OrderingCase
{
    // Becomes part of the test's name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char* name;
    ShippingQuartersOrdering ordering;
    QDateTime firstLoaded;   // piece with slaughter sequence 1
    QDateTime secondLoaded;  // piece with slaughter sequence 2
    bool sequenceFirst;      // whether sequence 1 comes first
};

class ShippingOrderingTest : public ShippingDataTest,
                             public ::testing::WithParamInterface<OrderingCase>
{};

TEST_P(ShippingOrderingTest, LinesInsideALotFollowTheChosenOrder)
{
    const OrderingCase& c = GetParam();
    // Both pieces belong to the same lot, since the ordering under test applies inside a lot. They
    // differ only in sequence and loading time.
    const int one = fixture.addPiece({.sequence = 1, .loadedAt = c.firstLoaded});
    const int two = fixture.addPiece({.sequence = 2, .loadedAt = c.secondLoaded});
    ShippingQuartersFilter f = allFiltersOff();
    f.ordering = c.ordering;
    ASSERT_TRUE(run(f));
    EXPECT_EQ(pieces(), (c.sequenceFirst ? QList<int>{one, two} : QList<int>{two, one}));
}

const QDate kDay(2026, 12, 10);
// In the loading-time cases the piece with sequence 1 is loaded later, so ordering by sequence
// would fail them. The last two also catch a comparison by parts: 3 January 2026 comes after 28
// December 2025 although its day and month are both smaller.
INSTANTIATE_TEST_SUITE_P(
    Orders, ShippingOrderingTest,
    ::testing::Values(
        OrderingCase{"bySlaughterSequence", ShippingQuartersOrdering::SlaughterSequence,
                     QDateTime(kDay, QTime(14, 10)), QDateTime(kDay, QTime(9, 5)), true},
        OrderingCase{"byLoadingTimeSameDay", ShippingQuartersOrdering::LoadingTime,
                     QDateTime(kDay, QTime(14, 10)), QDateTime(kDay, QTime(9, 5)), false},
        // The 2nd of a month comes after the 15th of the month before.
        OrderingCase{"byLoadingTimeAcrossMonths", ShippingQuartersOrdering::LoadingTime,
                     QDateTime(QDate(2026, 12, 2), QTime(8, 0)),
                     QDateTime(QDate(2026, 11, 15), QTime(17, 0)), false},
        OrderingCase{"byLoadingTimeAcrossYears", ShippingQuartersOrdering::LoadingTime,
                     QDateTime(QDate(2026, 1, 3), QTime(8, 0)),
                     QDateTime(QDate(2025, 12, 28), QTime(8, 0)), false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- SIF, packing list -------------------------------------------------------------------

TEST_F(ShippingDataTest, SifFilterTakesZeroAsAllAndFiltersOnOtherNumbers)
{
    // This piece has no SIF of its own on its stock entry, so it counts under the company's number
    // and is found with 123.
    const int companySif = fixture.addPiece({});
    const int ownSif = fixture.addPiece({.entrySif = 456, .sequence = 2});
    struct Case { QString sif; QList<int> expected; };
    for (const Case& c : {Case{"0", {companySif, ownSif}}, Case{"456", {ownSif}},
                          Case{"123", {companySif}}, Case{"", {}}, Case{"789", {}}}) {
        ShippingQuartersFilter f = allFiltersOff();
        f.sif = c.sif;
        // Where no piece is expected the run itself must report no data, and the rows are not
        // looked at.
        EXPECT_EQ(run(f), !c.expected.isEmpty()) << qPrintable(c.sif);
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(pieces(), c.expected) << qPrintable(c.sif);
        }
    }
}

TEST_F(ShippingDataTest, ASifThatIsNotANumberEndsTheRunWithTheDatabaseError)
{
    fixture.addPiece({});
    ShippingQuartersFilter f = allFiltersOff();
    // The text goes to the database as typed and fails there when it is converted to a number. The
    // error is therefore a DbError with the database's own message, not one of the report's
    // errors.
    f.sif = "abc";
    try {
        run(f);
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith("ORA-01722")) << qPrintable(e.message());
    }
}

TEST_F(ShippingDataTest, PackingListAboveZeroFiltersAndZeroOrNegativeLeavesTheMarker)
{
    // Order 1 is on packing list 5 and order 2 on none, so filtering by 5 must drop the second
    // piece.
    const int listed = fixture.addPiece({.order = 1, .packingList = 5});
    const int other = fixture.addPiece({.sequence = 2, .order = 2});
    struct Case { double packingList; QList<int> expected; bool markerKept; };
    for (const Case& c : {Case{0, {listed, other}, true}, Case{-3, {listed, other}, true},
                          Case{5, {listed}, false}}) {
        ShippingQuartersFilter f = allFiltersOff();
        f.packingList = c.packingList;
        ASSERT_TRUE(run(f)) << c.packingList;
        EXPECT_EQ(pieces(), c.expected) << c.packingList;
        for (r14::db::Query* q : {&data->Q_Relatorio(), &data->Q_Legenda()}) {
            EXPECT_EQ(q->text().contains(ShippingQuartersData::MarkerRomaneio), c.markerKept);
            // The statement has three branches: side A, side B and received quarters. A filter has
            // to replace the marker in each of them, or the untouched branch would still list
            // pieces from other packing lists.
            EXPECT_EQ(q->text().count("AND  P.SEQUENCIAL_ROMANEIO   = :SEQUENCIAL_ROMANEIO"),
                      c.markerKept ? 0 : 3);
        }
    }
}

TEST_F(ShippingDataTest, OnTheEmbeddedDatabaseTheOwnSlaughterBranchesJoinInTheWrittenOrder)
{
    fixture.addPiece({});
    ASSERT_TRUE(run(allFiltersOff()));
    for (r14::db::Query* q : {&data->Q_Relatorio(), &data->Q_Legenda()}) {
        EXPECT_FALSE(q->text().contains(ShippingQuartersData::MarkerJoinOrder));
        // Two, because only the own-slaughter branches carry the join-order marker; the branch for
        // received quarters has none.
        EXPECT_EQ(q->text().count("SELECT /*+ ORDERED */ DISTINCT"), 2);
    }
}

// --- Weights -----------------------------------------------------------------------------

struct WeightCase
{
    const char* name;
    // An empty text means a configuration row whose value is NULL, which is not the same case as
    // having no row.
    const char* config;     // GERAR_ESTOQUE_ABATE, nullptr = no configuration row
    bool showChamber;       // "Exibir Câmara"
    bool ownLoadedWeight;   // branches 1 and 2 show the loaded weight
};

class ShippingWeightTest : public ShippingDataTest,
                           public ::testing::WithParamInterface<WeightCase>
{};

TEST_P(ShippingWeightTest, RowWeightFollowsConfigurationAndChamberBoxLegendSumsLoadedWeights)
{
    const WeightCase& c = GetParam();
    // Sets up one of three states: no row for nullptr, a row with NULL for an empty text, or a row
    // with the quoted value.
    if (c.config)
        fixture.exec(QStringLiteral("INSERT INTO \"QORVA.CONFIG_QORVA\" VALUES (1, %1)")
                         .arg(QString::fromLatin1(c.config).isEmpty()
                                  ? QStringLiteral("NULL")
                                  : "'" + QString::fromLatin1(c.config) + "'"));
    // All four weights differ, so the value shown tells which column it was read from.
    const int own = fixture.addPiece({.loadedWeight = 100.5, .entryWeight = 98.25});
    const int received = fixture.addPiece({.received = true, .receivedSif = 123, .sequence = 2,
                                           .loadedWeight = 80.0, .entryWeight = 79.5});
    ShippingQuartersFilter f = allFiltersOff();
    f.showChamber = c.showChamber;
    ASSERT_TRUE(run(f));
    QMap<int, double> weight;
    for (int row = 0; row < data->cds_Relatorio().recordCount(); ++row)
        weight[cell("ID_LOTE_ENTRADA", row).toInt()] = cell("PESO", row).toDouble();
    // A piece of own slaughter shows its loaded weight when the setting is "P" or the chamber is
    // not shown, and otherwise the weight of its stock entry.
    EXPECT_DOUBLE_EQ(weight.value(own), c.ownLoadedWeight ? 100.5 : 98.25);
    // For a received piece the setting plays no part: showing the chamber alone decides between
    // the stock entry's 79.5 and the loaded 80.0.
    EXPECT_DOUBLE_EQ(weight.value(received), c.showChamber ? 79.5 : 80.0);

    ASSERT_TRUE(data->openLegend(f));
    MemDataset& legend = data->cdsLegenda();
    ASSERT_EQ(legend.recordCount(), 1);
    // The legend sums loaded weights in every case, 100.5 + 80.0 = 180.5, so with the chamber
    // shown it can differ from the sum of the rows.
    EXPECT_DOUBLE_EQ(legend.value(0, legend.fieldIndex("PESO_CLASSIFICACAO")).toDouble(), 180.5);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ShippingWeightTest,
    ::testing::Values(WeightCase{"configP_chamber", "P", true, true},
                      WeightCase{"configP_noChamber", "P", false, true},
                      WeightCase{"configS_chamber", "S", true, false},
                      WeightCase{"configS_noChamber", "S", false, true},
                      WeightCase{"configNull_chamber", "", true, false},
                      WeightCase{"noConfigRow_chamber", nullptr, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Dates ---------------------------------------------------------------------------------

TEST_F(ShippingDataTest, SlaughterDateFilterSelectsTheRangeAndFillsTheDateColumn)
{
    // One piece the day before the range, one on its first day and one the day after its end, so
    // both limits are tried and the first day must be included.
    fixture.addPiece({.sequence = 1, .slaughterDate = QDate(2026, 11, 30)});
    const int inside = fixture.addPiece({.sequence = 2, .slaughterDate = QDate(2026, 12, 1)});
    fixture.addPiece({.sequence = 3, .slaughterDate = QDate(2026, 12, 3)});

    ShippingQuartersFilter f = allFiltersOff();
    ASSERT_TRUE(run(f));
    // Without the filter the date column stays empty in every row.
    for (const QVariant& v : column("P_DATA_ABATE"))
        EXPECT_TRUE(v.isNull());

    f.slaughterDateFilter = true;
    f.slaughterFrom = QDate(2026, 12, 1);
    f.slaughterTo = QDate(2026, 12, 2);
    ASSERT_TRUE(run(f));
    EXPECT_EQ(pieces(), QList<int>{inside});
    EXPECT_EQ(cell("P_DATA_ABATE").toDateTime(), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
}

TEST_F(ShippingDataTest, LoadingDateFilterSelectsTheRangeToTheSecond)
{
    // One second before the start of the range; a comparison by minute or by day would let it in.
    // The other piece is loaded exactly at the start and must be listed.
    fixture.addPiece({.sequence = 1, .loadedAt = QDateTime(kDay, QTime(8, 59, 59))});
    const int inside = fixture.addPiece({.sequence = 2, .loadedAt = QDateTime(kDay, QTime(9, 0))});
    ShippingQuartersFilter f = allFiltersOff();
    f.loadingDateFilter = true;
    f.loadingFrom = QDateTime(kDay, QTime(9, 0));
    f.loadingTo = QDateTime(kDay, QTime(18, 0));
    ASSERT_TRUE(run(f));
    EXPECT_EQ(pieces(), QList<int>{inside});
    // The legend has a statement of its own, so the same range has to be applied there as well: it
    // counts one piece, not two.
    ASSERT_TRUE(data->openLegend(f));
    EXPECT_EQ(data->cdsLegenda().value(0, data->cdsLegenda().fieldIndex("QUANTIDADE_CLASSIFICACAO")).toInt(), 1);
}

TEST_F(ShippingDataTest, AnEmptyDateWhileItsFilterIsOnStopsTheRun)
{
    fixture.addPiece({});
    ShippingQuartersFilter slaughter = allFiltersOff();
    slaughter.slaughterDateFilter = true;
    // Each filter lacks a different end: this one has no last day, the loading filter has no
    // start. A single missing end is enough to stop the run.
    slaughter.slaughterFrom = QDate(2026, 12, 1);
    ShippingQuartersFilter loading = allFiltersOff();
    loading.loadingDateFilter = true;
    loading.loadingTo = QDateTime(kDay, QTime(9, 0));
    for (const ShippingQuartersFilter& f : {slaughter, loading})
        EXPECT_THROW(run(f), ShippingQuartersError);
}

TEST_F(ShippingDataTest, ASecondRunKeepsOnlyItsOwnFilterClauses)
{
    // With the default dates and packing list 5, this piece passes all the filters of the first
    // run, so that run really executes with every clause in place.
    fixture.addPiece({.packingList = 5});
    ShippingQuartersFilter first = allFiltersOff();
    first.slaughterDateFilter = true;
    first.slaughterFrom = first.slaughterTo = QDate(2026, 12, 1);
    first.loadingDateFilter = true;
    first.loadingFrom = QDateTime(kDay, QTime(0, 0));
    first.loadingTo = QDateTime(kDay, QTime(23, 59));
    first.packingList = 5;
    ASSERT_TRUE(run(first));

    ASSERT_TRUE(run(allFiltersOff()));
    // The design texts as every run on the embedded database has them.
    const auto embedded = [](QString text) {
        return text.replace(ShippingQuartersData::MarkerJoinOrder, QStringLiteral("/*+ ORDERED */"));
    };
    // Comparing the whole text shows that each run starts again from the design text instead of
    // editing what the previous run left.
    EXPECT_EQ(data->Q_Relatorio().text(), embedded(data->SQL_QRelatorio));
    EXPECT_EQ(data->Q_Legenda().text(), embedded(data->SQL_QLegenda));
    // The parameters must go along with their clauses; one left over would belong to nothing in
    // the new statement.
    EXPECT_EQ(data->Q_Relatorio().findParam("DATA_ABATE_INICIAL"), nullptr);
    EXPECT_EQ(data->Q_Legenda().findParam("SEQUENCIAL_ROMANEIO"), nullptr);
}

// --- Emission date -------------------------------------------------------------------------

TEST_F(ShippingDataTest, EmissionDateFollowsTheParametersRowOfTheLinesCompany)
{
    fixture.addPiece({});
    // A null pointer means that the company has no parameters row at all. The order matters too:
    // "0" follows "1", so a flag that was only ever switched on would fail.
    struct Case { const char* parameters; bool expected; };
    for (const Case& c : {Case{nullptr, false}, Case{"1", true}, Case{"0", false},
                          Case{"NULL", false}}) {
        // Earlier cases leave their row behind, so the table is emptied to let each case have at
        // most one.
        fixture.exec("DELETE FROM \"QORVA_PEC.PARAMETROS\"");
        if (c.parameters)
            fixture.exec(QStringLiteral("INSERT INTO \"QORVA_PEC.PARAMETROS\" VALUES (1, 0, %1)")
                             .arg(QLatin1String(c.parameters)));
        ASSERT_TRUE(run(allFiltersOff()));
        EXPECT_EQ(data->ImprimiDataEmissao, c.expected) << (c.parameters ? c.parameters : "none");
    }
}

// --- Legend ----------------------------------------------------------------------------------

TEST_F(ShippingDataTest, LegendCountsAndWeighsThePiecesPerGroupAndClassification)
{
    // All pieces but the last go to UE. Together they cover each quarter group, two
    // classifications and a destination without an abbreviation.
    fixture.addPiece({.family = FamTraseiro, .result = "A", .sequence = 1, .loadedWeight = 100});
    fixture.addPiece({.family = FamTraseiro, .result = "A", .sequence = 2, .loadedWeight = 110});
    fixture.addPiece({.family = FamDianteiro, .result = "A", .sequence = 3, .loadedWeight = 70});
    fixture.addPiece({.family = FamPontaAgulha, .result = "A", .sequence = 4, .loadedWeight = 20});
    fixture.addPiece({.family = FamGrupoZero, .result = "A", .sequence = 5, .loadedWeight = 5});
    fixture.addPiece({.family = FamTraseiro, .result = "B", .sequence = 6, .loadedWeight = 95});
    fixture.addPiece({.family = FamDianteiro, .destination = kDestSemSigla, .sequence = 7,
                      .loadedWeight = 60});
    const ShippingQuartersFilter f = allFiltersOff();
    ASSERT_TRUE(run(f));
    ASSERT_TRUE(data->openLegend(f));

    MemDataset& legend = data->cdsLegenda();
    // The same order as the cells of the expected rows below.
    const QStringList names{"DESCRICAO_DESTINO", "RESULTADO_CLASSIFICACAO", "QUANTIDADE_TRASEIRO",
                            "QUANTIDADE_DIANTEIRO", "QUANTIDADE_PA", "PESO_TRASEIRO",
                            "PESO_DIANTEIRO", "PESO_PA", "QUANTIDADE_CLASSIFICACAO",
                            "PESO_CLASSIFICACAO"};
    QList<QStringList> rows;
    for (int row = 0; row < legend.recordCount(); ++row) {
        QStringList cells;
        for (const QString& name : names)
            cells << legend.value(row, legend.fieldIndex(name)).toString();
        rows << cells;
    }
    // In UE with result A, hindquarters weigh 100 + 110 = 210, forequarters 70 and thin flank 20.
    // The piece of group 0 has no column of its own but counts in the totals: 5 pieces and 210 +
    // 70 + 20 + 5 = 305. The destination without an abbreviation has nothing before the dash and
    // sorts first.
    const QList<QStringList> expected{
        {" - Mercado Interno", "A", "0", "1", "0", "0", "60", "0", "1", "60"},
        {"UE - União Europeia", "A", "2", "1", "1", "210", "70", "20", "5", "305"},
        {"UE - União Europeia", "B", "1", "0", "0", "95", "0", "0", "1", "95"},
    };
    EXPECT_EQ(rows, expected);
    // The rows were compared as text, which hides the types, so these are checked separately.
    EXPECT_EQ(legend.field(legend.fieldIndex("QUANTIDADE_TRASEIRO")).type(), FieldType::Integer);
    EXPECT_EQ(legend.field(legend.fieldIndex("PESO_TRASEIRO")).type(), FieldType::Float);
}

TEST_F(ShippingDataTest, LegendIsReadOnceARunThoughBothLayoutPassesAskForIt)
{
    fixture.addPiece({.sequence = 1, .loadedWeight = 100});
    const ShippingQuartersFilter f = allFiltersOff();
    auto legendPieces = [&] {
        MemDataset& legend = data->cdsLegenda();
        int pieces = 0;
        for (int row = 0; row < legend.recordCount(); ++row)
            pieces += legend.value(row, legend.fieldIndex("QUANTIDADE_CLASSIFICACAO")).toInt();
        return pieces;
    };
    ASSERT_TRUE(run(f));
    ASSERT_TRUE(data->openLegend(f));
    EXPECT_EQ(legendPieces(), 1);

    // Added between two openings of the same run: the count can only stay at 1 if the legend is
    // kept and not read again.
    fixture.addPiece({.sequence = 2, .loadedWeight = 50});
    ASSERT_TRUE(data->openLegend(f)); // the second pass of the same run
    EXPECT_EQ(legendPieces(), 1);

    // A new run has to drop the kept legend, or the report would show totals that do not match its
    // rows.
    ASSERT_TRUE(run(f)); // a new run reads it again
    ASSERT_TRUE(data->openLegend(f));
    EXPECT_EQ(legendPieces(), 2);
}

TEST_F(ShippingDataTest, LegendRunsOnlyWithTheLegendBox)
{
    fixture.addPiece({});
    ShippingQuartersFilter f = allFiltersOff();
    ASSERT_TRUE(run(f));
    f.showLegend = false;
    // Without the legend box openLegend() returns false and leaves the dataset closed, although
    // the rows of the run are there.
    EXPECT_FALSE(data->openLegend(f));
    EXPECT_FALSE(data->cdsLegenda().isOpen());
}

// On a second session the rows' second part (side B) is read while the main session reads the
// others, and the legend's statement runs after it; without that session (or when the caller
// turns it off) everything is read on the main one, and a file with a write-ahead log has all
// its rows' parts read there. Each part is a statement of its own; the rows and the legend are
// the same every way.
TEST_F(ShippingDataTest, RowsAndLegendAreReadOnASecondSessionOrElseOnTheMainOne)
{
    // One piece for each branch of the statement: side A, side B and received. Each part then
    // returns a row, and a part lost on the way would show in the count of three.
    fixture.addPiece({.family = FamTraseiro, .sequence = 1, .loadedWeight = 100});
    fixture.addPiece({.family = FamDianteiro, .side = 2, .sequence = 2, .loadedWeight = 70});
    fixture.addPiece({.family = FamTraseiro, .received = true, .receivedSif = 77, .sequence = 3});
    const ShippingQuartersFilter f = allFiltersOff();
    struct Case
    {
        const char* name;
        bool ahead;
        bool refuseLogons; // a second session cannot be had
        bool writeAheadLog;
        const char* rowsSession; // where side B is read
        const char* legendSession;
    };
    // The write-ahead log case must stay last: SQLite stores that journal mode in the file, so any
    // case after it would run with it too.
    const Case cases[] = {
        {"turned off", false, false, false, "main", "main"},
        {"second session", true, false, false, "main (second session)", "main (second session)"},
        {"no second session to be had", true, true, false, "main", "main"},
        {"write-ahead log", true, false, true, "main", "main (second session)"},
    };
    TempDir dir;
    // Matches the line the trace writes before each statement and captures the session's name,
    // which stands between two words without blanks and the time in milliseconds.
    static const QRegularExpression header(QStringLiteral(R"(-- \S+ \S+ (.+) \d+ ms \d+ rows?\n)"));
    // The session that ran the first traced statement holding `marker` (and not `unless`), and
    // where that statement starts: the legend's statement holds the rows' branches too.
    const auto tracedAt = [&](const QString& text, const QString& marker, const QString& unless) {
        QList<std::pair<std::string, qsizetype>> statements;
        for (auto it = header.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            statements.append({m.captured(1).toStdString(), m.capturedStart()});
        }
        for (qsizetype i = 0; i < statements.size(); ++i) {
            // A statement runs from its header to the next one, or to the end of the trace for the
            // last.
            const qsizetype end = i + 1 < statements.size() ? statements[i + 1].second : text.size();
            const QString statement = text.mid(statements[i].second, end - statements[i].second);
            if (statement.contains(marker) && (unless.isEmpty() || !statement.contains(unless)))
                return statements[i];
        }
        // A name no session has, so that a statement missing from the trace makes the comparison
        // fail with "none" in its message.
        return std::pair<std::string, qsizetype>{"none", -1};
    };
    std::string referenceRows;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.writeAheadLog)
            fixture.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        // A trace of its own: on Windows a file that only its owner may open is not always
        // one the test may delete.
        const QString trace = dir.file(QString::fromLatin1(c.name) + QStringLiteral(".sql"));
        r14::db::SqlTrace::configure(trace, false);
        prepared().setReadLegendAhead(c.ahead);
        prepared().setReadRowsOnTwoSessions(c.ahead);
        // The open session is not asked again; a new one is refused, as a server refuses a
        // logon past its limit.
        if (c.refuseLogons)
            fixture.connection().setBeforeConnect(
                [](r14::db::Connection&) { throw r14::db::DbError(QStringLiteral("ORA-12520: no handler")); });
        ASSERT_TRUE(run(f));
        ASSERT_TRUE(data->openLegend(f));
        // Removed at once so that the next case can open a second session again.
        fixture.connection().setBeforeConnect({});
        // Tracing is switched off before the file is read and before the next case starts a trace
        // of its own.
        r14::db::SqlTrace::configure(QString(), false);

        const std::string rows = rowsText(data->cds_Relatorio());
        // The first case reads everything on the main session and sets the reference; the others
        // must give the same rows in the same order.
        if (referenceRows.empty())
            referenceRows = rows;
        EXPECT_EQ(data->cds_Relatorio().recordCount(), 3);
        EXPECT_EQ(rows, referenceRows);
        MemDataset& legend = data->cdsLegenda();
        ASSERT_EQ(legend.recordCount(), 1);
        // The own piece of side A and the received one are both hindquarters, which makes two. The
        // piece of side B is the only forequarter, with its 70.
        EXPECT_EQ(legend.value(0, legend.fieldIndex("QUANTIDADE_TRASEIRO")).toInt(), 2);
        EXPECT_EQ(legend.value(0, legend.fieldIndex("PESO_DIANTEIRO")).toDouble(), 70);

        QFile file(trace);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        ASSERT_TRUE(text.contains(QStringLiteral("QUANTIDADE_TRASEIRO")));
        const QString legendMark = QStringLiteral("QUANTIDADE_TRASEIRO");
        EXPECT_EQ(tracedAt(text, legendMark, QString()).first, c.legendSession);
        // Side A's comment stands before its SELECT, in the text every part begins with.
        const auto sideA = tracedAt(text, QStringLiteral("WHERE Q.BANDA = 1"), legendMark);
        const auto sideB = tracedAt(text, QStringLiteral("-- own slaughter, side B"), legendMark);
        const auto received = tracedAt(text, QStringLiteral("-- received quarters"), legendMark);
        EXPECT_EQ(sideA.first, "main");
        EXPECT_EQ(received.first, "main");
        EXPECT_EQ(sideB.first, c.rowsSession);
        // Each part must start at its own place in the trace. Equal positions would mean that one
        // statement still holds several branches.
        EXPECT_NE(sideA.second, received.second) << "each part a statement of its own";
        EXPECT_NE(sideA.second, sideB.second);
    }
}

TEST_F(ShippingDataTest, NoRowForTheFiltersIsTheNoDataOutcome)
{
    fixture.addPiece({});
    ShippingQuartersFilter f = allFiltersOff();
    // The only piece is on order 1. Finding nothing is a normal outcome that run() returns as
    // false, not an error.
    f.order = 99;
    EXPECT_FALSE(run(f));
    EXPECT_EQ(ShippingQuartersData::noDataMessage(),
              QStringLiteral("Não foi encontrado dados para a impressão do relatório!"));
}

// --- Production lines and families ----------------------------------------------------------

TEST_F(ShippingDataTest, LineListShowsTheCurrentCompanyFirstAndHidesLinesTheUserMayNotUse)
{
    fixture.exec(R"(INSERT INTO "QORVA_PCP.LINHA_PRODUCAO"
        (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA, TIPO_PROCESSO) VALUES
        (11, 1, 'Desossa', 1, 'M'), (21, 2, 'A Primeira Dois', 1, 'M'),
        (12, 1, 'Inativa', 0, 'M'), (13, 1, 'Outro Processo', 1, 'D'),
        (30, 3, 'Sem Permissão', 1, 'M'))");
    MemDataset& lines = prepared().cds_LinhaProducao();
    QList<int> ids;
    for (int row = 0; row < lines.recordCount(); ++row)
        ids << lines.value(row, lines.fieldIndex("ID_LINHA_PRODUCAO")).toInt();
    EXPECT_EQ(ids, (QList<int>{11, 10, 21, 20}));
}

TEST_F(ShippingDataTest, FamilyListStartsWithAllAndHoldsOnlyGroupsOneToThree)
{
    MemDataset& families = prepared().cds_Familia();
    QList<int> codes;
    for (int row = 0; row < families.recordCount(); ++row)
        codes << families.value(row, families.fieldIndex(QString::fromUtf8("código"))).toInt();
    // Codes 40 and 50 are missing because their families have group 0 and no group. The leading 0
    // is the entry for all families, the same value that clears the group in the filter.
    EXPECT_EQ(codes, (QList<int>{0, 10, 20, 30, 60, 70, 80}));
    EXPECT_EQ(families.value(0, 1).toString(), "<Todas>");
}

// --- Design texts ------------------------------------------------------------------------

TEST_F(ShippingDataTest, DesignTextsCarryEachMarkerOncePerBranchAndTheLegendCommentStaysAComment)
{
    // Only opened, not run, so the markers are still in the texts.
    ShippingQuartersData& d = prepared();
    for (const QString* text : {&d.SQL_QRelatorio, &d.SQL_QLegenda}) {
        // One of each marker per branch. A branch without it would ignore that filter without any
        // error, since replacing a text that is not there does nothing.
        for (const QString& marker : {ShippingQuartersData::MarkerDataAbate,
                                      ShippingQuartersData::MarkerDataCarregamento,
                                      ShippingQuartersData::MarkerRomaneio})
            EXPECT_EQ(text->count(marker), 3) << qPrintable(marker);
        EXPECT_EQ(text->count(ShippingQuartersData::MarkerJoinOrder), 2) << "the own-slaughter branches";
        EXPECT_FALSE(text->contains("/*+")) << "no hint reaches Oracle";
    }
    // In the legend's text this name stands only in a comment and must not be taken for a
    // parameter, which would then never get a value. In the rows' query it is a real one.
    EXPECT_EQ(d.Q_Legenda().findParam("listarConformePara"), nullptr);
    EXPECT_NE(d.Q_Relatorio().findParam("LISTARCONFORMEPARA"), nullptr);
}

} // namespace
