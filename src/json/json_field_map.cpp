/*
 * Keeps eight column-to-key tables as compile-time rows and turns them into heap-allocated maps
 * reached through global pointers. kMaps ties each pointer to its rows, and both buildFieldMaps
 * and releaseFieldMaps walk it, so the two stay in step. Building first releases an earlier set,
 * then fills each map completely before publishing its pointer. The pointers are shared without
 * any lock, so building and releasing must not overlap with use of the maps.
 */
#include "json/json_field_map.h"

#include <array>
#include <span>

namespace r14::json {

// These raw pointers own their maps: buildFieldMaps gives up its unique_ptr to them, and
// releaseFieldMaps is what deletes the maps. Anything that copied a pointer, or kept a reference
// from key() or entry(), is left dangling after a release or a rebuild.
TMapaJSON* MapaLoteOrigem = nullptr;
TMapaJSON* MapaNotaFiscal = nullptr;
TMapaJSON* MapaClassificacaoCarcaca = nullptr;
TMapaJSON* MapaPesoLote = nullptr;
TMapaJSON* MapaPeso = nullptr;
TMapaJSON* MapaCarcacaLote = nullptr;
TMapaJSON* MapaLoteFornecedor = nullptr;
TMapaJSON* MapaLadoCarcaca = nullptr;

TDeDadosParaJSON::TDeDadosParaJSON(const QString& ANomeColunaDataSet,
                                   const QString& ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(ANomeColunaDataSet)
    , FNomeColunaAPI(ANomeColunaAPI)
    , FTipoDoCampoJSON(ATipoDoCampoJSon)
{
}

// Appends without looking for an equal key. The lot-origin table needs this: five of its rows have
// the blank column, so its map holds five entries under the key " ", told apart only by their JSON
// key.
void TMapaJSON::add(const QString& key, std::unique_ptr<TDeDadosParaJSON> entry)
{
    m_items.emplace_back(key, std::move(entry));
}

// Destroying a vector does not promise an order for its elements, hence the explicit loop. Between
// the loop and the final clear the entries are null, so entry() must not be called in that span.
void TMapaJSON::clear()
{
    // Front to back, so entries go in the order they were added.
    for (auto& item : m_items)
        item.second.reset();
    m_items.clear();
}

namespace {

using enum TJSONTipoCampo;

// Plain pointers to string literals keep the rows usable in constexpr tables; QString objects are
// made only when the maps are built. The field order is column, kind, key, which differs from the
// constructor of TDeDadosParaJSON.
struct Row
{
    const char* column;
    TJSONTipoCampo kind;
    const char* key;
};

// A single blank stands where no database column feeds the JSON key.
constexpr Row kLoteOrigem[] = {
    {"NUMERO_ORDEM_PRODUCAO", tpString, "nr_op"},
    {"DATA_ABATE", tpDate, "dt_abate"},
    {"CNPJ_FRIGORIFICO", tpString, "cnpj_emp_destino"},
    {"PROPRIEDADE_RURAL", tpString, "faz_nome"},
    {"NUMERO_CAR", tpString, "faz_num_car"},
    {"INCRA", tpString, "faz_num_incra"},
    {" ", tpString, "faz_num_lar_lau"},
    {" ", tpString, "faz_num_licenca_ambiental"},
    {" ", tpString, "faz_num_licenca_operacao"},
    {"NIRF", tpString, "faz_num_nirf"},
    {" ", tpString, "faz_num_sisbov"},
    {"PROPRIEDADE_ENDERECO", tpString, "faz_endereco"},
    {"PROPRIEDADE_CIDADE", tpString, "faz_cidade"},
    {"PROPRIEDADE_ESTADO", tpString, "faz_estado"},
    {"PROPRIEDADE_CEP", tpString, "faz_cep"},
    {"ID_LOTE_ECOTRACE", tpString, "nr_lote_abate"},
    {"SEQUENCIA", tpString, "nr_escala_abate"},
    {"SEQUENCIA_INICIAL_LOTE", tpString, "nr_seq_abate"},
    {"CURRAIS", tpString, "nr_currais"},
    {"SIGLA", tpString, "mercado"},
    {"QUANTIDADE", tpInteger, "qtde"},
    {"ESPECIE", tpString, "tipo_animal"},
    {"GTAS", tpString, "gtas"},
    {"NOME_PRODUTOR", tpString, "prod_nome_razaosocial"},
    {"CNPJ_PROPRIEDADE", tpString, "prod_cpf_cnpj"},
    {"INSCRICAO_PRODUTOR", tpString, "prod_num_ie"},
    {"NUMERO_RG", tpString, "prod_rg"},
    {"RG_ORGAO_EMISSOR", tpString, "prod_rg_orgaoemissor"},
    {"DATA_NASCIMENTO_FORNECEDOR", tpDate, "prod_dt_nascimento"},
    {"ENDERECO", tpString, "prod_endereco"},
    {"CIDADE", tpString, "prod_cidade"},
    {"UF", tpString, "prod_estado"},
    {"CEP", tpString, "prod_cep"},
    {"E_MAIL", tpString, "prod_email"},
    {" ", tpDate, "dt_alteracao_escala"},
    {"NUMERO_MONITORAMENTO_TAC", tpString, "id_monitoramento"},
};

// Column and key are unrelated texts that must both be spelled out: CHAVE_ACESSO becomes "chave",
// and NUMERO_NOTA_FISCAL_PRODUTOR becomes "numero".
constexpr Row kNotaFiscal[] = {
    {"CHAVE_ACESSO", tpString, "chave"},
    {"NUMERO_NOTA_FISCAL_PRODUTOR", tpString, "numero"},
    {"SERIE", tpString, "serie"},
};

// Columns are in lower case here and are stored exactly as written, so an exact text comparison
// with an upper-case name would not match. The key is not simply the column with "in_" in front:
// id_contusao goes to "in_flag_contusao", id_escala_abate to "in_nr_escala_abate", and in_dif
// keeps its name. The kind does not follow the prefix either, as id_empresa_abate is a string
// while id_raca is an integer.
constexpr Row kClassificacaoCarcaca[] = {
    {"id_acabamento", tpInteger, "in_id_acabamento"},
    {"id_conformacao", tpInteger, "in_id_conformacao"},
    {"id_contusao", tpInteger, "in_flag_contusao"},
    {"data_abate", tpDate, "in_dt_abate"},
    {"id_destino_abate", tpInteger, "in_id_destino_abate"},
    {"id_destino_mercado", tpNumeric, "in_id_destino_mercado"},
    {"st_genero_animal", tpString, "in_st_genero_animal"},
    {"st_forn_cpf_cnpj", tpString, "in_st_forn_cpf_cnpj"},
    {"id_escala_abate", tpInteger, "in_nr_escala_abate"},
    {"id_empresa_abate", tpString, "in_id_empresa_abate"},
    {"st_forn_ie", tpString, "in_st_forn_ie"},
    {"id_status_integracao", tpInteger, "in_id_status_integracao"},
    {"nr_banda", tpInteger, "in_nr_banda"},
    {"id_maturidade", tpInteger, "in_id_maturidade"},
    {"nr_lote_abate", tpString, "in_nr_lote_abate"},
    {"id_raca", tpInteger, "in_id_raca"},
    {"nr_sequencial", tpInteger, "in_nr_sequencial"},
    {"nr_sequencial_final", tpInteger, "in_nr_sequencial_final"},
    {"st_sisbov", tpString, "in_st_sisbov"},
    {"st_chip", tpString, "in_st_chip"},
    {"peso", tpNumeric, "in_peso"},
    {"in_dif", tpString, "in_dif"},
    {"cod_barra_ind", tpString, "in_cod_barra_ind"},
};

// The rows of kPeso plus the lot number. The shared rows are written out in both tables, so a
// change to one of them does not reach the other.
constexpr Row kPesoLote[] = {
    {"DATA_ABATE", tpDate, "in_dt_abate"},
    {"SEQUENCIA", tpInteger, "in_nr_sequencial"},
    {"CARCACA", tpInteger, "in_nr_banda"},
    {"PESO", tpNumeric, "in_peso"},
    {"ID_LOTE_ECOTRACE", tpString, "in_nr_lote_abate"},
};

constexpr Row kPeso[] = {
    {"DATA_ABATE", tpDate, "in_dt_abate"},
    {"SEQUENCIA", tpInteger, "in_nr_sequencial"},
    {"CARCACA", tpInteger, "in_nr_banda"},
    {"PESO", tpNumeric, "in_peso"},
};

// The rows of kPesoLote without the weight, under the same keys.
constexpr Row kCarcacaLote[] = {
    {"DATA_ABATE", tpDate, "in_dt_abate"},
    {"SEQUENCIA", tpInteger, "in_nr_sequencial"},
    {"CARCACA", tpInteger, "in_nr_banda"},
    {"ID_LOTE_ECOTRACE", tpString, "in_nr_lote_abate"},
};

// Keys start with "v_" here, so a column's key depends on the map: data_abate gives "v_dt_abate"
// in this one but "in_dt_abate" in kClassificacaoCarcaca. The spelling can change too, as forn_nfs
// becomes "v_forn_nfes".
constexpr Row kLoteFornecedor[] = {
    {"data_abate", tpDate, "v_dt_abate"},
    {"st_forn_cpf_cnpj", tpString, "v_forn_cpf_cnpj"},
    {"st_forn_ie", tpString, "v_forn_ie"},
    {"forn_nfs", tpString, "v_forn_nfes"},
    {"nr_lote_abate", tpString, "v_nr_lote_abate"},
    {"nr_sequencial", tpInteger, "v_nr_sequencial"},
    {"nr_sequencial_final", tpInteger, "v_nr_sequencial_final"},
    {"id_escala_abate", tpInteger, "v_nr_escala_abate"},
};

// The date column is dt_abate here, not data_abate as in the other lower-case tables, though the
// key is still "in_dt_abate".
constexpr Row kLadoCarcaca[] = {
    {"dt_abate", tpDate, "in_dt_abate"},
    {"nr_sequencial", tpInteger, "in_nr_sequencial"},
    {"nr_lote_abate", tpString, "in_nr_lote_abate"},
    {"nr_lado", tpInteger, "in_nr_lado"},
};

// Holds the address of a global pointer, not its value, so that a constant table can be used both
// to set the pointer and to null it. The span takes its length from the array, so a new row needs
// no other change. A new map needs an entry in kMaps and a matching array size: a size larger than
// the list would leave an element with a null ref, which both functions dereference.
struct MapSpec
{
    TMapaJSON** ref;
    std::span<const Row> rows;
};

// The order in which the maps are built and released.
constexpr std::array<MapSpec, 8> kMaps = {{
    {&MapaLoteOrigem, kLoteOrigem},
    {&MapaNotaFiscal, kNotaFiscal},
    {&MapaClassificacaoCarcaca, kClassificacaoCarcaca},
    {&MapaPesoLote, kPesoLote},
    {&MapaPeso, kPeso},
    {&MapaCarcacaLote, kCarcacaLote},
    {&MapaLoteFornecedor, kLoteFornecedor},
    {&MapaLadoCarcaca, kLadoCarcaca},
}};

} // namespace

void buildFieldMaps()
{
    // Without this, the assignments below would overwrite the only pointers to the previous maps
    // and leak them.
    releaseFieldMaps();
    for (const MapSpec& table : kMaps) {
        // Owned locally until it is full, so an exception while adding rows frees the partial map.
        // Maps published before that stay reachable and go with the next release.
        auto map = std::make_unique<TMapaJSON>();
        for (const Row& row : table.rows) {
            const QString column = QString::fromUtf8(row.column);
            // The column serves twice, as the list key and inside the entry. The key precedes the
            // kind here, unlike in Row: the first lot-origin row is stored under
            // "DATA_ABATE"-style column text, with its JSON key second and its kind last.
            map->add(column, std::make_unique<TDeDadosParaJSON>(
                                 column, QString::fromUtf8(row.key), row.kind));
        }
        *table.ref = map.release();
    }
}

void releaseFieldMaps()
{
    for (const MapSpec& table : kMaps) {
        // Skips maps that were not built, which also covers a set left incomplete by a failed
        // build.
        if (TMapaJSON* map = *table.ref) {
            // Called before the delete because the vector's own destructor would not guarantee the
            // order in which entries go.
            map->clear();
            delete map;
            *table.ref = nullptr;
        }
    }
}

} // namespace r14::json
