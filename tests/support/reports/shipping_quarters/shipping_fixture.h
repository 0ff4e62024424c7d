#pragma once
// A small embedded host database for the report-data tests, built on HostFixture: the schema,
// the demo user and role, two companies with one production line each, the destinations, families (quarter
// groups 1, 2, 3, 0, no group, a second family of group 2, a material linked to two
// families) and, per test, exactly the loaded pieces the test adds. The session module's
// main connection is opened on it, as the library does for a host. The report tests add
// what the printed page shows beyond the rows: more destinations for a carcass to conform to,
// invoices of an order, the company's logo and its emission-date parameter.

#include "hostdb/host_fixture.h"
#include "session/global_library.h"
#include "support/temp_dir.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace r14::test {

// Family ids (ID_FAMILIA); the family code (CODIGO_FAMILIA) is id * 10, the product of a
// family has SEQUENCIAL_PRODUTO 1000 + id and its material is the family id.
enum Family : int {
    FamTraseiro = 1,      // group 1
    FamPontaAgulha = 2,   // group 2
    FamDianteiro = 3,     // group 3
    FamGrupoZero = 4,     // group 0
    FamSemGrupo = 5,      // no group
    FamPontaAgulha2 = 6,  // a second family of group 2
    FamDupla = 7,         // material 7 is linked to families 7 and 8, both of group 1
};

inline constexpr int kLine = 10;            // company 1, active, process 'M'
inline constexpr int kCompanySif = 123;     // company 1's SIF (the line has none)
inline constexpr int kDestUe = 1;           // SIGLA 'UE'
inline constexpr int kDestSemSigla = 2;     // no SIGLA

struct Piece
{
    int family = FamTraseiro;
    int side = 1;                       // Q.BANDA
    bool received = false;              // reception branch (its own SIF)
    int receivedSif = 0;                // IRP.SIF
    QVariant entrySif = {};             // LO.CODIGO_SIF; null -> the company's SIF
    int destination = kDestUe;
    QString result = QStringLiteral("A");  // RESULTADO_CLASSIFICACAO
    int lot = 1;                        // LOTE_ABATE.SEQUENCIA
    int sequence = 1;                   // SEQUENCIA_ABATE
    QDate slaughterDate{2026, 12, 1};
    QDateTime loadedAt{QDate(2026, 12, 10), QTime(9, 0)};
    double loadedWeight = 100.5;        // IPL.PESO
    double entryWeight = 98.25;         // LO.PESO (stock entry of the loaded piece)
    int order = 1;                      // SEQUENCIAL_PEDIDO (made on first use)
    int packingList = 0;                // order's SEQUENCIAL_ROMANEIO; 0 = none
    QDate billingDate{2026, 12, 10};    // order's DATA_FATURAMENTO (made on first use)
    QList<int> conformsTo = {};         // destinations both sides of the carcass conform to
};

class ShippingFixture
{
public:
    ShippingFixture();
    ~ShippingFixture();

    // Inserts one loaded piece with its carcass, quarter, stock entries and order; returns
    // the stock entry of the loaded piece (LO.ID_LOTE_ENTRADA).
    int addPiece(const Piece& piece);
    // Any statement on the raw file (configuration, parameters, extra lines).
    void exec(const QString& sql);

    // A destination (DESTINO_ABATE) with that abbreviation and name; returns its id.
    int addDestination(const QString& sigla, const QString& descricao);
    // An outgoing invoice of an order (NOTA_FISCAL).
    void addInvoice(int order, int number);
    // Company 1's logo, stored as a Windows bitmap; a null image clears it.
    void setLogo(const QImage& logo);
    // Company 1's slaughter parameters row with DATA_EMISSAO_RELATORIO = flag (null: no value).
    void setEmissionDateFlag(const QVariant& flag);

    // The session module's main connection, opened for company 1 as user DEMO.
    r14::db::Connection& connection();
    // The database file; sessions opened already go on reading it when it is moved away.
    QString path() const { return m_path; }

private:
    void ensureOrder(int order, int packingList, const QDate& billingDate);

    TempDir m_dir;
    QString m_path;
    r14::hostdb::test::HostFixture m_host;
    std::unique_ptr<r14::session::TGlobal_Library> m_library;
    int m_nextId = 1;
};

} // namespace r14::test
