#pragma once
// A small embedded host database for the report-data tests: the schema, the demo user and
// role, two companies with one production line each, the destinations, families (quarter
// groups 1, 2, 3, 0, no group, a second family of group 2, a material linked to two
// families) and, per test, exactly the loaded pieces the test adds. The session module's
// main connection is opened on it, as the library does for a host.

#include "session/global_library.h"
#include "support/temp_dir.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>

struct sqlite3;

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
    QVariant entrySif = {};                 // LO.CODIGO_SIF; null -> the company's SIF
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

    // The session module's main connection, opened for company 1 as user DEMO.
    r14::db::Connection& connection();

private:
    void ensureOrder(int order, int packingList);

    TempDir m_dir;
    QString m_path;
    sqlite3* m_db = nullptr;
    std::unique_ptr<r14::session::TGlobal_Library> m_library;
    int m_nextId = 1;
};

} // namespace r14::test
