/*
 * Builds a throwaway SQLite host database and points the session library at it, so report code
 * runs against rows the test chose. The constructor writes the fixed master data and fills in the
 * connection parameters, and connection() then opens the session. Test data goes through the host
 * fixture's own handle, apart from the library's session, so both meet only in the database file.
 * Each added piece becomes a chain of rows whose keys are all worked out from one running id.
 */
#include "shipping_fixture.h"

#include "hostdb/host_objects.h"
#include "platform/db/connection.h"

#include <sqlite3.h>

#include <QBuffer>

#include <gtest/gtest.h>

namespace r14::test {

namespace {

// Both the host's role and the library's deployment settings take their password from this
// constant, so the two cannot drift apart.
constexpr char kRolePassword[] = "R14TESTROLEPASSWORD";

// Doubles embedded quotes so the text stays one SQL literal: D'Oeste becomes 'D''Oeste'. The inner
// QString copy is needed because replace() edits in place.
QString sqlText(const QString& s)
{
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QLatin1String("''"))
           + QLatin1Char('\'');
}

QString sqlValue(const QVariant& v)
{
    // A default-constructed QVariant is invalid and ends up here too, so a Piece without entrySif
    // stores NULL.
    if (v.isNull() || !v.isValid())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QString)
        return sqlText(v.toString());
    // Anything but a string goes in unquoted, so a number such as 123 reaches SQLite as a number
    // and not as text.
    return v.toString();
}

QString sqlDate(const QDateTime& d)
{
    return sqlText(d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

} // namespace

// The path comes from m_dir and the host opens that path, so the header must go on declaring
// m_dir, m_path and m_host in this order.
ShippingFixture::ShippingFixture()
    : m_path(m_dir.file(QStringLiteral("host.db")))
    , m_host(m_path, 1000, hostdb::test::HostFixture::Base::SchemaOnly)
{
    // The file lives for one test: durability only slows the inserts down.
    exec(QStringLiteral("PRAGMA journal_mode=MEMORY"));
    // The fixture writes as another program would, waiting for the report's readers (the
    // legend may still be reading on its second session when a test changes the data).
    sqlite3_busy_timeout(m_host.handle(), 10000);

    m_host.addUser(QStringLiteral("DEMO"), QStringLiteral("demo"));
    m_host.setRolePassword(QStringLiteral("QORVA_USER"), QLatin1String(kRolePassword));
    const struct
    {
        const char* name;
        int sif;
        const char* city;
        const char* uf;
    } companies[] = {
        {"Frigorífico Um", 123, "Campo Grande", "MS"},
        {"Frigorífico Dois", 456, "Cuiabá", "MT"},
        {"Frigorífico Três", 789, "Goiânia", "GO"},
    };
    // Insertion order matters: the grants and SQL below call these companies 1 and 2, and
    // kCompanySif is the SIF of the first. The third is never granted to DEMO.
    for (const auto& c : companies) {
        m_host.addCompany({.name = QString::fromUtf8(c.name),
                           .sif = c.sif,
                           .city = QString::fromUtf8(c.city),
                           .uf = QString::fromUtf8(c.uf),
                           .withParameters = false});
    }
    m_host.grantCompany(QStringLiteral("DEMO"), 1);
    m_host.grantCompany(QStringLiteral("DEMO"), 2);
    // These two must stay first and in this order, since kDestUe and kDestSemSigla expect ids 1
    // and 2.
    m_host.addDestination({.sigla = QStringLiteral("UE"), .description = QStringLiteral("União Europeia")});
    m_host.addDestination(
        {.sigla = QString(), .description = QStringLiteral("Mercado Interno"), .traceClass = QString()});
    // Pieces lean on these fixed keys: every carcass is stored at address 1 and every order
    // belongs to customer 7. FAMILIA_MATERIA_PRIMA pairs a material with a family, so (7, 7) and
    // (7, 8) give material 7 two families.
    exec(QStringLiteral(R"(
        INSERT INTO "QORVA_PCP.LINHA_PRODUCAO"
               (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA, TIPO_PROCESSO, SIF, LOCAL_PRODUCAO)
            VALUES (10, 1, 'Linha Bovinos', 1, 'M', NULL, NULL),
                   (20, 2, 'Abate Dois', 1, 'M', NULL, NULL);
        INSERT INTO "QORVA_FIN.CLIENTE" VALUES (7, 'Açougue Bom Corte');
        INSERT INTO "QORVA_MAT.CAMARA" VALUES (1, 31, 3, 'Câmara Três');
        INSERT INTO "QORVA_MAT.ENDERECO_ALMOXARIFADO" VALUES (1, 1, 'Trilho 1');
        INSERT INTO "QORVA_PCP.FAMILIA"
               (ID_FAMILIA, CODIGO_FAMILIA, DESCRICAO, ATIVO, REFERENCIA_RASTREABILIDADE)
            VALUES (1, 10, 'Traseiro Especial', 1, 1), (2, 20, 'Ponta de Agulha', 1, 2),
                   (3, 30, 'Dianteiro', 1, 3), (4, 40, 'Miúdos', 1, 0),
                   (5, 50, 'Sem Grupo', 1, NULL), (6, 60, 'Ponta de Agulha Dois', 1, 2),
                   (7, 70, 'Traseiro Serrote', 1, 1), (8, 80, 'Traseiro Pistola', 1, 1);
        INSERT INTO "QORVA_PCP.FAMILIA_MATERIA_PRIMA" VALUES (1, 1), (2, 2), (3, 3), (4, 4),
                   (5, 5), (6, 6), (7, 7), (7, 8);
    )"));
    // Stops at 7 because family 8 is reached only through material 7 and has no product of its
    // own. Family 3, for example, gets product 1003, 'P3', with material 3.
    for (int family = 1; family <= 7; ++family) {
        exec(QStringLiteral("INSERT INTO \"QORVA_VEN.PRODUTO\" VALUES (%1, 'P%2', 'Produto %2', %2)")
                 .arg(1000 + family)
                 .arg(family));
    }

    // The initializer reads the user and password from the connection it is handed when it runs,
    // not here, which is why they can be set further down.
    session::TGlobal_Library::setEmbeddedHostInstaller([](db::Connection& c) {
        c.addSqliteInitializer([](sqlite3* handle, db::Connection& conn) {
            const QString user = conn.params().value(QStringLiteral("User_Name"));
            hostdb::checkLogon(handle, user, conn.params().value(QStringLiteral("Password")));
            hostdb::registerHostObjects(handle, user);
        });
    });
    m_library = std::make_unique<session::TGlobal_Library>();
    // The global only borrows the library that m_library owns. A second fixture alive at the same
    // time would take it over, so use one at a time.
    session::Global_Library = m_library.get();
    m_library->applyDeploymentSettings(QStringLiteral("SQLite"), QLatin1String(kRolePassword));
    db::Connection& main = m_library->DBXConnection();
    main.params().setValue(QStringLiteral("Database"), m_path);
    main.params().setValue(QStringLiteral("User_Name"), QStringLiteral("demo"));
    main.params().setValue(QStringLiteral("Password"), QStringLiteral("demo"));
    main.params().setValue(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
}

// The library's sessions close before the fixture's own handle (members go in reverse).
ShippingFixture::~ShippingFixture() = default;

db::Connection& ShippingFixture::connection()
{
    db::Connection& main = m_library->DBXConnection();
    main.open();
    return main;
}

void ShippingFixture::exec(const QString& sql)
{
    m_host.exec(sql);
}

int ShippingFixture::addDestination(const QString& sigla, const QString& descricao)
{
    return m_host.addDestination({.sigla = sigla, .description = descricao, .traceClass = QString()});
}

void ShippingFixture::addInvoice(int order, int number)
{
    m_host.addInvoice(order, number);
}

// The image is written as a hex blob literal; a BMP starts with the bytes "BM", so the literal
// begins X'424d. A failed encoding throws before the UPDATE, leaving the stored logo as it was.
void ShippingFixture::setLogo(const QImage& logo)
{
    QString blob = QStringLiteral("NULL");
    if (!logo.isNull()) {
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        if (!logo.save(&buffer, "BMP"))
            throw std::runtime_error("cannot encode the test logo");
        blob = QStringLiteral("X'%1'").arg(QString::fromLatin1(bmp.toHex()));
    }
    exec(QStringLiteral("UPDATE \"QORVA_FIS.EMPRESA\" SET LOGOTIPO = %1 WHERE CODIGO_EMPRESA = 1").arg(blob));
}

// Replacing lets a test call this repeatedly for company 1. A null flag still writes the row, with
// NULL in the column, which differs from having no row.
void ShippingFixture::setEmissionDateFlag(const QVariant& flag)
{
    exec(QStringLiteral("INSERT OR REPLACE INTO \"QORVA_PEC.PARAMETROS\" "
                        "(CODIGO_EMPRESA, DATA_EMISSAO_RELATORIO) VALUES (1, %1)")
             .arg(sqlValue(flag)));
}

// The first piece of an order settles its packing list and billing date; later pieces naming the
// same order leave it unchanged, whatever values they carry. The packing list is inserted before
// the order that refers to it.
void ShippingFixture::ensureOrder(int order, int packingList, const QDate& billingDate)
{
    if (packingList > 0)
        exec(QStringLiteral("INSERT OR IGNORE INTO \"QORVA_VEN.ROMANEIO\" VALUES (%1, '2026-12-09 00:00:00')")
                 .arg(packingList));
    exec(QStringLiteral("INSERT OR IGNORE INTO \"QORVA_VEN.PEDIDO\" VALUES "
                        "(%1, 'PED-%1', 1, 7, %2, %3)")
             .arg(order)
             .arg(sqlDate(billingDate.startOfDay()))
             .arg(packingList > 0 ? QString::number(packingList) : QStringLiteral("NULL")));
}

// Rows go in from parent to child, all keyed from one id. Two stock entries share a box: the odd
// one is the quarter as produced, the even one the piece as loaded. With id 2 the box is 5002, the
// quarter entry 3 and the loaded entry 4, so no two pieces collide in LOTE_ENTRADA.
int ShippingFixture::addPiece(const Piece& p)
{
    const int id = m_nextId++;
    const int box = 5000 + id;
    const int loadedEntry = 2 * id;      // LO
    const int quarterEntry = 2 * id - 1; // LOQ
    ensureOrder(p.order, p.packingList, p.billingDate);

    // Each piece gets a lot and a carcass row of its own, even when another piece has the same lot
    // number and sequence.
    exec(QStringLiteral("INSERT INTO \"QORVA_PEC.LOTE_ABATE\" VALUES (%1, 1, %2, %3, NULL)")
             .arg(id)
             .arg(p.lot)
             .arg(sqlDate(p.slaughterDate.startOfDay())));
    exec(QStringLiteral("INSERT INTO \"QORVA_PEC.REGISTRO_ABATE\" (ID_REGISTRO_ABATE, CODIGO_EMPRESA, "
                        "ID_LOTE_ABATE, SEQUENCIA_ABATE, DATA_ABATE, NUMERO_BRINCO, "
                        "RESULTADO_CLASSIFICACAO, PROCEDENCIA_FINAL, ID_ENDERECO_ALMOXARIFADO) "
                        "VALUES (%1, 1, %1, %2, %3, 'BR%1', %4, %5, 1)")
             .arg(id)
             .arg(p.sequence)
             .arg(sqlDate(p.slaughterDate.startOfDay()), sqlText(p.result))
             .arg(p.destination));
    // Stays NULL unless the piece was received, and receivedSif is then ignored. The quarter entry
    // below carries this link, while the loaded entry has NULL in its place.
    QString reception = QStringLiteral("NULL");
    if (p.received) {
        exec(QStringLiteral("INSERT INTO \"QORVA_VEN.RECEPCAO_PRODUTO\" VALUES (%1, '2026-12-01 00:00:00', %2)")
                 .arg(id)
                 .arg(p.destination));
        exec(QStringLiteral("INSERT INTO \"QORVA_VEN.ITEM_RECEPCAO_PRODUTO\" VALUES (%1, %1, %2)")
                 .arg(id)
                 .arg(p.receivedSif));
        reception = QString::number(id);
    }
    exec(QStringLiteral("INSERT INTO \"QORVA_PCP.LOTE_ENTRADA\" VALUES (%1, %2, 101.0, NULL, NULL, NULL, %3)")
             .arg(quarterEntry)
             .arg(box)
             .arg(reception));
    exec(QStringLiteral("INSERT INTO \"QORVA_PCP.QUARTEIO\" VALUES (%1, %1, %2, %3)")
             .arg(id)
             .arg(quarterEntry)
             .arg(p.side));
    exec(QStringLiteral("INSERT INTO \"QORVA_VEN.ITEM_PEDIDO\" VALUES (%1, %2, %3)")
             .arg(id)
             .arg(p.order)
             .arg(1000 + p.family));
    exec(QStringLiteral("INSERT INTO \"QORVA_VEN.ITEM_PEDIDO_LOTE\" VALUES (%1, %1, %2, %3, %4)")
             .arg(id)
             .arg(1000 + p.family)
             .arg(p.loadedWeight)
             .arg(sqlDate(p.loadedAt)));
    // Points back through its sixth value to the order item's lot row just inserted, which has the
    // same id.
    exec(QStringLiteral("INSERT INTO \"QORVA_PCP.LOTE_ENTRADA\" VALUES (%1, %2, %3, %4, NULL, %5, NULL)")
             .arg(loadedEntry)
             .arg(box)
             .arg(p.entryWeight)
             .arg(sqlValue(p.entrySif))
             .arg(id));
    // Sides A and B are both written whatever p.side is, so two destinations give four rows.
    for (int destination : p.conformsTo) {
        exec(QStringLiteral("INSERT INTO \"QORVA_PEC.REGISTRO_ABATE_DESTINO\" VALUES (%1, 'A', %2), (%1, 'B', %2)")
                 .arg(id)
                 .arg(destination));
    }
    return loadedEntry;
}

} // namespace r14::test
