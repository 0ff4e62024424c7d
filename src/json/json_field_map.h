#pragma once
// The column-to-JSON field map: eight lists that pair a column of a database result with the
// key its value takes in a JSON document and the kind of JSON value it becomes.
//
// Supported: building the eight lists (in a fixed order, entries in insertion order, repeated
// column names kept as separate entries) and releasing them. Not supported: finding entries
// or writing JSON - nothing in the library reads the lists yet, so how a consumer would look
// an entry up or format a date is deliberately left open.
//
// Recipe: buildFieldMaps() once at library start-up, releaseFieldMaps() at unload; between
// the two the Mapa* pointers are set and never change.

#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace r14::json {

enum class TJSONTipoCampo : std::uint8_t {
    tpString = 0,
    tpNumeric = 1,
    tpInteger = 2,
    tpBoolean = 3,
    tpDate = 4,
    tpDateTime = 5,
    tpMoney = 6,
};

// One entry of a map. Writing a property only stores the value.
class TDeDadosParaJSON
{
public:
    TDeDadosParaJSON(const QString& ANomeColunaDataSet, const QString& ANomeColunaAPI,
                     TJSONTipoCampo ATipoDoCampoJSon);

    QString NomeColunaDataSet() const { return FNomeColunaDataSet; }
    void setNomeColunaDataSet(const QString& value) { FNomeColunaDataSet = value; }
    QString NomeColunaAPI() const { return FNomeColunaAPI; }
    void setNomeColunaAPI(const QString& value) { FNomeColunaAPI = value; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void setTipoDoCampoJSON(TJSONTipoCampo value) { FTipoDoCampoJSON = value; }

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

// A list of key texts, each with the entry it names, in insertion order; keys may repeat.
// The list owns its entries.
class TMapaJSON
{
public:
    void add(const QString& key, std::unique_ptr<TDeDadosParaJSON> entry);
    int count() const { return int(m_items.size()); }
    const QString& key(int index) const { return m_items.at(std::size_t(index)).first; }
    const TDeDadosParaJSON& entry(int index) const { return *m_items.at(std::size_t(index)).second; }
    // Releases every entry in list order.
    void clear();

private:
    std::vector<std::pair<QString, std::unique_ptr<TDeDadosParaJSON>>> m_items;
};

// The eight module-wide maps, null outside the span between build and release.
extern TMapaJSON* MapaLoteOrigem;
extern TMapaJSON* MapaNotaFiscal;
extern TMapaJSON* MapaClassificacaoCarcaca;
extern TMapaJSON* MapaPesoLote;
extern TMapaJSON* MapaPeso;
extern TMapaJSON* MapaCarcacaLote;
extern TMapaJSON* MapaLoteFornecedor;
extern TMapaJSON* MapaLadoCarcaca;

// Builds the eight maps in their fixed order. Building twice releases the first set first.
void buildFieldMaps();
// Releases every entry of every map, then the maps, and clears the references. Safe to call
// when nothing is built.
void releaseFieldMaps();

} // namespace r14::json
