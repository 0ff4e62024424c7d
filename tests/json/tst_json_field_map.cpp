/*
 * Checks the global field maps that pair a data set column with a JSON key and a field kind. A
 * fixture builds the maps before each of its tests and releases them afterwards, so those tests
 * read the shared global pointers only between the two calls. They compare sizes, entry order and
 * selected entries, and one test releases the maps itself. The last test needs no maps, because it
 * works on a single entry of its own.
 */
#include "json/json_field_map.h"

#include <gtest/gtest.h>

using namespace r14::json;
using enum TJSONTipoCampo;

namespace {

// Every test gets newly built maps. Releasing has to tolerate repetition: TearDown also runs after
// the test that has already released the maps twice.
class JsonFieldMap : public ::testing::Test
{
protected:
    void SetUp() override { buildFieldMaps(); }
    void TearDown() override { releaseFieldMaps(); }
};

TEST_F(JsonFieldMap, BuildsTheEightMapsWithTheirSizesIn87EntriesInAll)
{
    // The table copies the pointers' current values, so it must be filled after SetUp has built
    // the maps. The sizes add up as 36 + 3 + 23 + 5 + 4 + 4 + 8 + 4 = 87.
    const struct { const char* name; TMapaJSON* map; int count; } maps[] = {
        {"MapaLoteOrigem", MapaLoteOrigem, 36},
        {"MapaNotaFiscal", MapaNotaFiscal, 3},
        {"MapaClassificacaoCarcaca", MapaClassificacaoCarcaca, 23},
        {"MapaPesoLote", MapaPesoLote, 5},
        {"MapaPeso", MapaPeso, 4},
        {"MapaCarcacaLote", MapaCarcacaLote, 4},
        {"MapaLoteFornecedor", MapaLoteFornecedor, 8},
        {"MapaLadoCarcaca", MapaLadoCarcaca, 4},
    };
    int total = 0;
    for (const auto& m : maps) {
        // ASSERT rather than EXPECT, since the following lines dereference the pointer.
        ASSERT_NE(m.map, nullptr) << m.name;
        EXPECT_EQ(m.map->count(), m.count) << m.name;
        for (int i = 0; i < m.map->count(); ++i)
            EXPECT_EQ(m.map->key(i), m.map->entry(i).NomeColunaDataSet()) << m.name << " #" << i;
        total += m.map->count();
    }
    EXPECT_EQ(total, 87);
}

TEST_F(JsonFieldMap, KeepsTheFiveBlankColumnsAsSeparateEntriesInOrder)
{
    // Positions count from 1 while entry() counts from 0, so position 7 is read as entry(6).
    const struct { int position; const char* key; TJSONTipoCampo kind; } blanks[] = {
        {7, "faz_num_lar_lau", tpString},
        {8, "faz_num_licenca_ambiental", tpString},
        {9, "faz_num_licenca_operacao", tpString},
        {11, "faz_num_sisbov", tpString},
        {35, "dt_alteracao_escala", tpDate},
    };
    int blankCount = 0;
    // A blank column is a single space, not an empty text. The five share that same key, so a
    // container that merged equal keys would leave 32 entries instead of 36.
    for (int i = 0; i < MapaLoteOrigem->count(); ++i)
        blankCount += MapaLoteOrigem->key(i) == " ";
    EXPECT_EQ(blankCount, 5);
    for (const auto& b : blanks) {
        const TDeDadosParaJSON& e = MapaLoteOrigem->entry(b.position - 1);
        EXPECT_EQ(e.NomeColunaDataSet(), " ") << b.position;
        EXPECT_EQ(e.NomeColunaAPI(), b.key) << b.position;
        EXPECT_EQ(e.TipoDoCampoJSON(), b.kind) << b.position;
    }
}

TEST_F(JsonFieldMap, TheSameColumnCarriesItsOwnKeyAndKindInEachMap)
{
    // SEQUENCIA is the slaughter schedule (text) in the lot map and the carcass sequence
    // (whole number) in the weight map.
    const TDeDadosParaJSON& origem = MapaLoteOrigem->entry(16);
    EXPECT_EQ(origem.NomeColunaDataSet(), "SEQUENCIA");
    EXPECT_EQ(origem.NomeColunaAPI(), "nr_escala_abate");
    EXPECT_EQ(origem.TipoDoCampoJSON(), tpString);

    // The index counts from 0, so this is the second entry of the map.
    const TDeDadosParaJSON& peso = MapaPesoLote->entry(1);
    EXPECT_EQ(peso.NomeColunaDataSet(), "SEQUENCIA");
    EXPECT_EQ(peso.NomeColunaAPI(), "in_nr_sequencial");
    EXPECT_EQ(peso.TipoDoCampoJSON(), tpInteger);

    // Column names keep their letter case as the result sets name them.
    EXPECT_EQ(MapaClassificacaoCarcaca->key(0), "id_acabamento");
    EXPECT_EQ(MapaLadoCarcaca->entry(3).NomeColunaAPI(), "in_nr_lado");
}

TEST_F(JsonFieldMap, ReleaseClearsEveryReferenceAndIsSafeTwice)
{
    releaseFieldMaps();
    // The list copies the pointers as they are at this moment, so it has to stand after the
    // release to see them null.
    for (TMapaJSON* map : {MapaLoteOrigem, MapaNotaFiscal, MapaClassificacaoCarcaca, MapaPesoLote,
                           MapaPeso, MapaCarcacaLote, MapaLoteFornecedor, MapaLadoCarcaca})
        EXPECT_EQ(map, nullptr);
    // The second call meets pointers that are already null.
    releaseFieldMaps();
}

TEST(JsonFieldMapEntry, PropertiesStoreWhatIsWritten)
{
    TDeDadosParaJSON e("A", "b", tpMoney);
    e.setNomeColunaDataSet("C");
    e.setNomeColunaAPI("d");
    e.setTipoDoCampoJSON(tpBoolean);
    EXPECT_EQ(e.NomeColunaDataSet(), "C");
    EXPECT_EQ(e.NomeColunaAPI(), "d");
    EXPECT_EQ(e.TipoDoCampoJSON(), tpBoolean);
    EXPECT_EQ(sizeof(TJSONTipoCampo), 1u);
}

} // namespace
