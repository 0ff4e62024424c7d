#pragma once
// A host database built row by row for tests: the schema, a small base (logon user, role
// password, configuration, one company with its production line, one destination, chamber and
// address, one customer, one family and product per quarter group 1-3) and methods that insert
// exactly the rows a test needs, with defaults for everything else.
//
//     HostFixture host(tmp.file("host.db"));
//     const int carcass = host.addCarcass({});
//     const int quarter = host.addQuarter({.carcass = carcass, .side = 2});
//     const int order = host.addOrder({});
//     host.addLoadedPiece({.quarterEntry = quarter, .order = order, .weight = 98.5});
//
// Keys are handed out by the fixture; dates are text 'YYYY-MM-DD HH:MM:SS'.

#include "hostdb/sqlite_util.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace r14::hostdb::test {

class HostFixture
{
public:
    // Keys of the base rows.
    static constexpr int kCompany = 1;
    static constexpr int kLine = 1;
    static constexpr int kDestination = 1;
    static constexpr int kClient = 1;
    static constexpr int kAddress = 1;
    static constexpr int kProductGroup1 = 1;   // "Traseiro"
    static constexpr int kProductGroup2 = 2;   // "Ponta de Agulha"
    static constexpr int kProductGroup3 = 3;   // "Dianteiro"

    struct CompanySpec {
        QString name = QStringLiteral("Empresa Teste");
        std::optional<int> sif = 123;
        QString city = QStringLiteral("Campo Grande");
        QString uf = QStringLiteral("MS");
        QByteArray logo{};                            // empty: no logo
        bool withParameters = true;
        int sideDisqualification = 0;               // UTILIZA_DESCLASSIFICACAO_BANDA
        std::optional<int> emissionDate = 0;        // DATA_EMISSAO_RELATORIO
    };
    struct LineSpec {
        int company = kCompany;
        QString description = QStringLiteral("Linha Teste");
        int active = 1;
        QString processType = QStringLiteral("M");
        std::optional<int> sif{};
        QString place{};                              // LOCAL_PRODUCAO; null when empty
    };
    struct DestinationSpec {
        QString sigla = QStringLiteral("UE");       // null QString: no SIGLA
        QString description = QStringLiteral("União Europeia");
        int active = 1;
        QString traceClass = QStringLiteral("E");   // CLASSIFICACAO_RASTREABILIDADE
    };
    struct ProductSpec {
        std::optional<int> group = 1;               // family group; nullopt: family without group
        bool withFamily = true;                     // false: the product's material is in no family
        QString code{};                               // default: "P" + key
        QString description{};                        // default: "PRODUTO " + key
    };
    struct CarcassSpec {
        int company = kCompany;
        bool withLot = true;                        // false: no slaughter lot (received carcasses)
        int lotSequence = 1;                        // LOTE_ABATE.SEQUENCIA of a new lot
        std::optional<int> lotDestination = kDestination;
        int sequence = 1;                           // SEQUENCIA_ABATE
        QString slaughterDate = QStringLiteral("2026-12-01 00:00:00");
        QString animalDocument{};                     // NUMERO_DIA of a new DIA row; empty: no DIA
        QString earTag{};                             // NUMERO_BRINCO; empty: null
        QString classification = QStringLiteral("01");
        std::optional<int> finalDestination{};        // PROCEDENCIA_FINAL
        std::optional<int> finalDestinationB{};       // PROCEDENCIA_FINAL_B
        std::optional<int> address = kAddress;
        std::optional<int> addressB{};
    };
    struct QuarterSpec {
        int carcass = 0;                            // required
        int side = 1;                               // BANDA 1 (A) or 2 (B)
        double weight = 100.0;                      // stock-entry weight
        std::optional<int> sif{};                     // LOTE_ENTRADA.CODIGO_SIF
        std::optional<int> procedencia = kDestination;
        std::optional<int> receivedSif{};             // set: a received quarter with this SIF
        std::optional<int> receptionDestination{};    // RECEPCAO_PRODUTO.ID_DESTINO_ABATE
    };
    struct OrderSpec {
        int company = kCompany;
        int client = kClient;
        QString number{};                             // default: "PED" + key
        QString billingDate = QStringLiteral("2026-12-02 00:00:00");
        std::optional<int> packingList{};             // created when missing
        QString packingListDate = QStringLiteral("2026-12-02 00:00:00");
    };
    struct LoadedPieceSpec {
        int quarterEntry = 0;                       // required: the key addQuarter returned
        int order = 0;                              // required
        int product = kProductGroup1;
        double weight = 99.5;                       // loaded weight
        QString loadedAt = QStringLiteral("2026-12-02 10:00:00");
        // Loaded through a separate stock entry with the same box number and this weight
        // (default: the quarter's own entry is loaded).
        std::optional<double> separateEntryWeight{};
    };

    // What the constructor puts in beside the schema: the base rows above, or nothing, for a
    // fixture that lays out a base of its own with the methods below.
    enum class Base
    {
        Rows,
        SchemaOnly
    };

    // Creates the file (it must not exist) with the schema and the base rows.
    // passwordIterations keeps logon checks quick in tests.
    explicit HostFixture(const QString& path, int passwordIterations = 1000, Base base = Base::Rows);

    QString path() const { return m_path; }
    sqlite3* handle() const { return m_db.handle(); }
    void exec(const QString& sql) { execSql(handle(), sql); }

    void addUser(const QString& name, const QString& password);
    void setRolePassword(const QString& role, const QString& password);
    void grantCompany(const QString& user, int company);
    void setFixedDate(const QString& value);        // empty: clock runs again
    void setConfigWeight(const QString& value);     // null QString: NULL

    int addCompany(const CompanySpec& row);
    int addLine(const LineSpec& row);
    int addDestination(const DestinationSpec& row);
    int addProduct(const ProductSpec& row);
    void linkProductToFamilyOf(int product, int otherProduct);
    int addCarcass(const CarcassSpec& row);
    void addCarcassDestination(int carcass, const QString& side, int destination);
    int addQuarter(const QuarterSpec& row);        // returns the quarter's ID_LOTE_ENTRADA
    int addOrder(const OrderSpec& row);
    void addInvoice(int order, qint64 number);
    int addLoadedPiece(const LoadedPieceSpec& row);  // returns ID_ITEM_PEDIDO_LOTE

private:
    int next(const char* table, const char* key);

    QString m_path;
    SqliteDatabase m_db;
    int m_passwordIterations;
};

} // namespace r14::hostdb::test
