/*
 * Creates a new SQLite database with the host's tables and fills it with linked sample rows. The
 * constructor lays down a base set, among it a user, a role password, a company, a line, a
 * destination and three products. Further calls build chains on it by handing on returned ids:
 * addCarcass gives the id for addQuarter, whose entry id goes with an addOrder id to
 * addLoadedPiece. New row ids come from next(), so the order of calls decides the numbers. Names
 * of users and roles are stored in the upper-case form that the logon and the stored objects look
 * up.
 */
#include "hostdb/host_fixture.h"

#include "hostdb/demo_database.h"
#include "hostdb/host_schema.h"
#include "hostdb/password_hash.h"

#include <QFileInfo>

namespace r14::hostdb {

namespace {

// The host treats '' as NULL, so an empty text is handed on as an absent value rather than as an
// empty string.
std::optional<QString> nullIfEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

SqliteDatabase createFresh(const QString& path)
{
    // Checked before the open in Create mode, so a database that is already there is refused with
    // an error and its rows are never mixed with the fixture's.
    if (QFileInfo::exists(path))
        throw HostDbError(QStringLiteral("'%1' already exists").arg(path));
    return SqliteDatabase(path, SqliteDatabase::Mode::Create);
}

} // namespace

HostFixture::HostFixture(const QString& path, int passwordIterations)
    : m_path(path), m_db(createFresh(path)), m_passwordIterations(passwordIterations)
{
    // A scratch database: durability is not worth an fsync per inserted row.
    execSql(handle(), "PRAGMA synchronous = OFF");
    // The tables must exist before the first row goes in, and the rows below follow their
    // references: the company comes before the grant on it.
    createHostSchema(handle());
    addUser(QString::fromLatin1(kDemoUser), QString::fromLatin1(kDemoPassword));
    setRolePassword(QStringLiteral("QORVA_USER"), QString::fromLatin1(kDemoRolePassword));
    setConfigWeight(QStringLiteral("S"));
    addCompany({});
    grantCompany(QString::fromLatin1(kDemoUser), kCompany);
    addLine({});
    addDestination({});
    exec(QStringLiteral(R"(INSERT INTO "QORVA_MAT.CAMARA" VALUES (1, 101, 1, 'Resfriamento 1');)"
                        R"(INSERT INTO "QORVA_MAT.ENDERECO_ALMOXARIFADO" VALUES (1, 1, 'Trilho 01');)"
                        R"(INSERT INTO "QORVA_FIN.CLIENTE" VALUES (1, 'Cliente Teste Ltda');)"));
    // One product for each traceability group 1 to 3; addProduct writes the group on the product's
    // family, not on the product itself.
    for (int group = 1; group <= 3; ++group)
        addProduct({.group = group});
}

// Gives the highest key plus one, or 1 for an empty table: keys 1, 2 and 5 give 6, so gaps are not
// filled. Nothing is reserved, and a second call before the insert returns the same number. Both
// names are pasted into the SQL text, so pass identifiers from the code only.
int HostFixture::next(const char* table, const char* key)
{
    SqliteStatement stmt(handle(), QStringLiteral(R"(SELECT COALESCE(MAX(%1), 0) + 1 FROM "%2")")
                                       .arg(QLatin1String(key), QLatin1String(table)));
    // An aggregate without GROUP BY yields exactly one row, even on an empty table, so the result
    // of step() needs no test.
    stmt.step();
    return int(stmt.int64(0));
}

// checkLogon upper-cases the name it is given before comparing, so the stored name must be upper
// case too. The password is kept only as a hash.
void HostFixture::addUser(const QString& name, const QString& password)
{
    SqliteStatement(handle(), R"(INSERT OR REPLACE INTO "QORVA.USUARIO" (NOME, SENHA_HASH) VALUES (?, ?))")
        .exec(name.toUpper(), hashPassword(password, m_passwordIterations));
}

// ORA_SET_ROLE looks the role up in upper case and verifies the password against this hash.
void HostFixture::setRolePassword(const QString& role, const QString& password)
{
    SqliteStatement(handle(), R"(INSERT OR REPLACE INTO "QORVA.ROLE_SENHA" (ROLE, SENHA_HASH) VALUES (?, ?))")
        .exec(role.toUpper(), hashPassword(password, m_passwordIterations));
}

// A grant that already exists is ignored, so repeating the call does no harm.
// QORVA__PERMISSAO_EMPRESA answers 1 for exactly these pairs of user and company.
void HostFixture::grantCompany(const QString& user, int company)
{
    SqliteStatement(handle(), R"(INSERT OR IGNORE INTO "QORVA.USUARIO_EMPRESA" (USUARIO, CODIGO_EMPRESA) VALUES (?, ?))")
        .exec(user.toUpper(), company);
}

// Pins what SYSDATE returns. The old row goes first, so at most one value is left; an empty text
// leaves none and SYSDATE falls back to the clock. The text comes back unchanged, so it should
// have the clock's form, yyyy-MM-dd HH:mm:ss.
void HostFixture::setFixedDate(const QString& value)
{
    exec(QStringLiteral(R"(DELETE FROM "QORVA.FIXED_DATE")"));
    if (!value.isEmpty())
        SqliteStatement(handle(), R"(INSERT INTO "QORVA.FIXED_DATE" (VALOR) VALUES (?))").exec(value);
}

void HostFixture::setConfigWeight(const QString& value)
{
    // The table is emptied first so that the single row with ID_CONFIG 1 can be written again on
    // every call.
    exec(QStringLiteral(R"(DELETE FROM "QORVA.CONFIG_QORVA")"));
    SqliteStatement(handle(), R"(INSERT INTO "QORVA.CONFIG_QORVA" (ID_CONFIG, GERAR_ESTOQUE_ABATE) VALUES (1, ?))")
        .exec(value);
}

int HostFixture::addCompany(const CompanySpec& spec)
{
    const int id = next("QORVA_FIS.EMPRESA", "CODIGO_EMPRESA");
    SqliteStatement(handle(), R"(INSERT INTO "QORVA_FIS.EMPRESA" (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF, CIDADE, UF,)"
                              R"( LOGOTIPO) VALUES (?, ?, ?, ?, ?, ?))")
        .exec(id, spec.name, spec.sif, nullIfEmpty(spec.city), nullIfEmpty(spec.uf),
              spec.logo.isEmpty() ? QByteArray() : spec.logo);
    // The parameter row is optional, which allows a company that has none.
    if (spec.withParameters) {
        SqliteStatement(handle(), R"(INSERT INTO "QORVA_PEC.PARAMETROS" (CODIGO_EMPRESA,)"
                                  R"( UTILIZA_DESCLASSIFICACAO_BANDA, DATA_EMISSAO_RELATORIO) VALUES (?, ?, ?))")
            .exec(id, spec.sideDisqualification, spec.emissionDate);
    }
    return id;
}

int HostFixture::addLine(const LineSpec& spec)
{
    const int id = next("QORVA_PCP.LINHA_PRODUCAO", "ID_LINHA_PRODUCAO");
    SqliteStatement(handle(), R"(INSERT INTO "QORVA_PCP.LINHA_PRODUCAO" (ID_LINHA_PRODUCAO, CODIGO_EMPRESA,)"
                              R"( DESCRICAO, ATIVA, TIPO_PROCESSO, SIF, LOCAL_PRODUCAO) VALUES (?, ?, ?, ?, ?, ?, ?))")
        .exec(id, spec.company, spec.description, spec.active, spec.processType, spec.sif, nullIfEmpty(spec.place));
    return id;
}

// The sigla is the code that the CONCATENA_DESTINO function lists for a carcass side, where equal
// codes are merged into one.
int HostFixture::addDestination(const DestinationSpec& spec)
{
    const int id = next("QORVA_PEC.DESTINO_ABATE", "ID_DESTINO_ABATE");
    SqliteStatement(handle(), R"(INSERT INTO "QORVA_PEC.DESTINO_ABATE" (ID_DESTINO_ABATE, SIGLA, DESCRICAO,)"
                              R"( ATIVO, CLASSIFICACAO_RASTREABILIDADE) VALUES (?, ?, ?, ?, ?))")
        .exec(id, spec.sigla, spec.description, spec.active, spec.traceClass);
    return id;
}

int HostFixture::addProduct(const ProductSpec& spec)
{
    const int id = next("QORVA_VEN.PRODUTO", "SEQUENCIAL_PRODUTO");
    // Products reach their family through the material number, not the product id. The offset
    // keeps the two apart: product 3 has material 1003, so a join on the wrong column finds
    // nothing among small ids.
    const int material = 1000 + id;
    SqliteStatement(handle(), R"(INSERT INTO "QORVA_VEN.PRODUTO" (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO,)"
                              R"( DESCRICAO, CODIGO_MATERIAL) VALUES (?, ?, ?, ?))")
        .exec(id, spec.code.isEmpty() ? QStringLiteral("P%1").arg(id) : spec.code,
              spec.description.isEmpty() ? QStringLiteral("PRODUTO %1").arg(id) : spec.description, material);
    // Each product made this way gets a family of its own; linkProductToFamilyOf is the way to
    // share one. Family 2 gets the code 102.
    if (spec.withFamily) {
        const int family = next("QORVA_PCP.FAMILIA", "ID_FAMILIA");
        SqliteStatement(handle(), R"(INSERT INTO "QORVA_PCP.FAMILIA" (ID_FAMILIA, CODIGO_FAMILIA, DESCRICAO,)"
                                  R"( ATIVO, REFERENCIA_RASTREABILIDADE) VALUES (?, ?, ?, 1, ?))")
            .exec(family, 100 + family, QStringLiteral("Família %1").arg(family), spec.group);
        SqliteStatement(handle(), R"(INSERT INTO "QORVA_PCP.FAMILIA_MATERIA_PRIMA" (CODIGO_MATERIAL, ID_FAMILIA) VALUES (?, ?))")
            .exec(material, family);
    }
    return id;
}

// Adds the first product's material to each family that holds the other product's material. If
// product 4 has material 1004 and product 1 is in family 1, the row (1004, 1) is added. When
// either product is unknown or the other has no family, the SELECT is empty and nothing is
// inserted, without an error.
void HostFixture::linkProductToFamilyOf(int product, int otherProduct)
{
    SqliteStatement(handle(), R"(INSERT INTO "QORVA_PCP.FAMILIA_MATERIA_PRIMA" (CODIGO_MATERIAL, ID_FAMILIA))"
                              R"( SELECT P.CODIGO_MATERIAL, FM.ID_FAMILIA FROM "QORVA_VEN.PRODUTO" P,)"
                              R"( "QORVA_VEN.PRODUTO" O JOIN "QORVA_PCP.FAMILIA_MATERIA_PRIMA" FM)"
                              R"( ON FM.CODIGO_MATERIAL = O.CODIGO_MATERIAL)"
                              R"( WHERE P.SEQUENCIAL_PRODUTO = ? AND O.SEQUENCIAL_PRODUTO = ?)")
        .exec(product, otherProduct);
}

int HostFixture::addCarcass(const CarcassSpec& spec)
{
    // Stays empty without a lot, leaving the carcass's lot reference NULL. With one, a new lot row
    // is made for each carcass, even when two specs carry the same lotSequence.
    std::optional<int> lot;
    if (spec.withLot) {
        lot = next("QORVA_PEC.LOTE_ABATE", "ID_LOTE_ABATE");
        SqliteStatement(handle(), R"(INSERT INTO "QORVA_PEC.LOTE_ABATE" (ID_LOTE_ABATE, CODIGO_EMPRESA, SEQUENCIA,)"
                                  R"( DATA_ABATE, ID_DESTINO_ABATE) VALUES (?, ?, ?, ?, ?))")
            .exec(lot, spec.company, spec.lotSequence, spec.slaughterDate, spec.lotDestination);
    }
    std::optional<int> dia;
    if (!spec.animalDocument.isEmpty()) {
        dia = next("QORVA_PEC.DIA", "ID_DIA");
        SqliteStatement(handle(), R"(INSERT INTO "QORVA_PEC.DIA" (ID_DIA, NUMERO_DIA) VALUES (?, ?))")
            .exec(dia, spec.animalDocument);
    }
    const int id = next("QORVA_PEC.REGISTRO_ABATE", "ID_REGISTRO_ABATE");
    SqliteStatement(handle(), R"(INSERT INTO "QORVA_PEC.REGISTRO_ABATE" (ID_REGISTRO_ABATE, CODIGO_EMPRESA,)"
                              R"( ID_LOTE_ABATE, SEQUENCIA_ABATE, DATA_ABATE, ID_DIA, NUMERO_BRINCO,)"
                              R"( RESULTADO_CLASSIFICACAO, PROCEDENCIA_FINAL, PROCEDENCIA_FINAL_B,)"
                              R"( ID_ENDERECO_ALMOXARIFADO, ID_ENDERECO_ALMOXARIFADO_B))"
                              R"( VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))")
        .exec(id, spec.company, lot, spec.sequence, spec.slaughterDate, dia, nullIfEmpty(spec.earTag),
              nullIfEmpty(spec.classification), spec.finalDestination, spec.finalDestinationB, spec.address,
              spec.addressB);
    return id;
}

// CONCATENA_DESTINO compares the side with 'A' and 'B', so pass it in that form. For both sides
// together it lists only shared destinations: X and Y on A with Y on B give Y.
void HostFixture::addCarcassDestination(int carcass, const QString& side, int destination)
{
    SqliteStatement(handle(), R"(INSERT INTO "QORVA_PEC.REGISTRO_ABATE_DESTINO" (ID_REGISTRO_ABATE, LADO,)"
                              R"( ID_DESTINO_ABATE) VALUES (?, ?, ?))")
        .exec(carcass, side, destination);
}

int HostFixture::addQuarter(const QuarterSpec& spec)
{
    // A carcass id has to come from addCarcass first; ids start at 1, so zero or less means it was
    // not set.
    if (spec.carcass <= 0)
        throw HostDbError(QStringLiteral("addQuarter needs a carcass"));
    std::optional<int> receivedItem;
    // Only a quarter with a received SIF gets a reception and an item in it. The reception is
    // written first because the item stores its id; otherwise the entry's item reference stays
    // NULL.
    if (spec.receivedSif) {
        const int reception = next("QORVA_VEN.RECEPCAO_PRODUTO", "ID_RECEPCAO_PRODUTO");
        SqliteStatement(handle(), R"(INSERT INTO "QORVA_VEN.RECEPCAO_PRODUTO" (ID_RECEPCAO_PRODUTO,)"
                                  R"( DATA_RECEPCAO, ID_DESTINO_ABATE) VALUES (?, '2026-12-01 07:00:00', ?))")
            .exec(reception, spec.receptionDestination);
        receivedItem = next("QORVA_VEN.ITEM_RECEPCAO_PRODUTO", "ID_ITEM_RECEPCAO_PRODUTO");
        SqliteStatement(handle(), R"(INSERT INTO "QORVA_VEN.ITEM_RECEPCAO_PRODUTO" (ID_ITEM_RECEPCAO_PRODUTO,)"
                                  R"( ID_RECEPCAO_PRODUTO, SIF) VALUES (?, ?, ?))")
            .exec(receivedItem, reception, spec.receivedSif);
    }
    const int entry = next("QORVA_PCP.LOTE_ENTRADA", "ID_LOTE_ENTRADA");
    SqliteStatement(handle(), R"(INSERT INTO "QORVA_PCP.LOTE_ENTRADA" (ID_LOTE_ENTRADA, NUMERO_CAIXA, PESO,)"
                              R"( CODIGO_SIF, PROCEDENCIA, ID_ITEM_RECEPCAO_PRODUTO) VALUES (?, ?, ?, ?, ?, ?))")
        .exec(entry, 500000 + entry, spec.weight, spec.sif, spec.procedencia, receivedItem);
    SqliteStatement(handle(), R"(INSERT INTO "QORVA_PCP.QUARTEIO" (ID_QUARTEIO, ID_REGISTRO_ABATE,)"
                              R"( ID_LOTE_ENTRADA, BANDA) VALUES (?, ?, ?, ?))")
        .exec(next("QORVA_PCP.QUARTEIO", "ID_QUARTEIO"), spec.carcass, entry, spec.side);
    // The stock entry's id is returned, not the QUARTEIO row's, because addLoadedPiece works on
    // the entry.
    return entry;
}

int HostFixture::addOrder(const OrderSpec& spec)
{
    // Several orders may name one packing list: OR IGNORE keeps the row already there, with its
    // first date.
    if (spec.packingList) {
        SqliteStatement(handle(), R"(INSERT OR IGNORE INTO "QORVA_VEN.ROMANEIO" (SEQUENCIAL_ROMANEIO, DATA) VALUES (?, ?))")
            .exec(spec.packingList, spec.packingListDate);
    }
    const int id = next("QORVA_VEN.PEDIDO", "SEQUENCIAL_PEDIDO");
    SqliteStatement(handle(), R"(INSERT INTO "QORVA_VEN.PEDIDO" (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA,)"
                              R"( CODIGO_CLIENTE, DATA_FATURAMENTO, SEQUENCIAL_ROMANEIO) VALUES (?, ?, ?, ?, ?, ?))")
        .exec(id, spec.number.isEmpty() ? QStringLiteral("PED%1").arg(id) : spec.number, spec.company, spec.client,
              spec.billingDate, spec.packingList);
    return id;
}

// An order may have several invoices. QORVA_VEN__NOTAS_PEDIDO lists them by number, so 20 added
// before 10 still reads as 10, 20.
void HostFixture::addInvoice(int order, qint64 number)
{
    SqliteStatement(handle(), R"(INSERT INTO "QORVA_VEN.NOTA_FISCAL" (SEQUENCIAL_NOTA, SEQUENCIAL_PEDIDO,)"
                              R"( NUMERO_NOTA) VALUES (?, ?, ?))")
        .exec(next("QORVA_VEN.NOTA_FISCAL", "SEQUENCIAL_NOTA"), order, number);
}

int HostFixture::addLoadedPiece(const LoadedPieceSpec& spec)
{
    if (spec.quarterEntry <= 0 || spec.order <= 0)
        throw HostDbError(QStringLiteral("addLoadedPiece needs a quarter entry and an order"));
    // Pieces of the same product in the same order share one order item, so an existing item is
    // looked up before a new one is made.
    SqliteStatement item(handle(), R"(SELECT SEQUENCIAL_ITEM_PEDIDO FROM "QORVA_VEN.ITEM_PEDIDO")"
                                   R"( WHERE SEQUENCIAL_PEDIDO = ? AND SEQUENCIAL_PRODUTO = ?)");
    item.bind(1, spec.order).bind(2, spec.product);
    int itemId = 0;
    if (item.step()) {
        itemId = int(item.int64(0));
    } else {
        itemId = next("QORVA_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO");
        SqliteStatement(handle(), R"(INSERT INTO "QORVA_VEN.ITEM_PEDIDO" (SEQUENCIAL_ITEM_PEDIDO,)"
                                  R"( SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) VALUES (?, ?, ?))")
            .exec(itemId, spec.order, spec.product);
    }
    const int id = next("QORVA_VEN.ITEM_PEDIDO_LOTE", "ID_ITEM_PEDIDO_LOTE");
    SqliteStatement(handle(), R"(INSERT INTO "QORVA_VEN.ITEM_PEDIDO_LOTE" (ID_ITEM_PEDIDO_LOTE,)"
                              R"( SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, PESO, DATA_MOVIMENTACAO))"
                              R"( VALUES (?, ?, ?, ?, ?))")
        .exec(id, itemId, spec.product, spec.weight, spec.loadedAt);
    // With a weight of its own, the loaded piece gets a second stock entry that copies the box
    // number, SIF and origin. Entry 7 with box 500007 and a separate weight of 70 yields a new
    // entry with box 500007 and weight 70, while entry 7 keeps its weight and is not linked to the
    // piece.
    if (spec.separateEntryWeight) {
        SqliteStatement(handle(), R"(INSERT INTO "QORVA_PCP.LOTE_ENTRADA" (ID_LOTE_ENTRADA, NUMERO_CAIXA, PESO,)"
                                  R"( CODIGO_SIF, PROCEDENCIA, ID_ITEM_PEDIDO_LOTE))"
                                  R"( SELECT ?, NUMERO_CAIXA, ?, CODIGO_SIF, PROCEDENCIA, ? FROM "QORVA_PCP.LOTE_ENTRADA")"
                                  R"( WHERE ID_LOTE_ENTRADA = ?)")
            .exec(next("QORVA_PCP.LOTE_ENTRADA", "ID_LOTE_ENTRADA"), *spec.separateEntryWeight, id, spec.quarterEntry);
    } else {
        // Without a separate weight the quarter's own entry carries the link. It holds one piece
        // only, so loading the same entry again replaces the earlier link.
        SqliteStatement(handle(), R"(UPDATE "QORVA_PCP.LOTE_ENTRADA" SET ID_ITEM_PEDIDO_LOTE = ? WHERE ID_LOTE_ENTRADA = ?)")
            .exec(id, spec.quarterEntry);
    }
    return id;
}

} // namespace r14::hostdb
