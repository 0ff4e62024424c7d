/*
 * Builds a SQLite host database for tests by plain inserts on the one connection the fixture owns.
 * The constructor creates the file and the schema, then by default fills in the base rows, mostly
 * through the same methods a test calls. Those methods take a fresh key from next(), insert with
 * it and mostly return it, and the caller passes it on: a carcass key to addQuarter, then the
 * entry key that gives back, with an order key, to addLoadedPiece. Parent rows go in before the
 * rows that name them.
 */
#include "hostdb/host_fixture.h"

#include "hostdb/demo_database.h"
#include "hostdb/host_schema.h"
#include "hostdb/password_hash.h"

#include <QFileInfo>

namespace r14::hostdb::test {

namespace {

// Gives nullopt for a null QString as well as an empty one, so optional text columns hold NULL and
// not a zero-length string.
std::optional<QString> nullIfEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Called from the constructor's initializer list, so a throw here ends construction before any
// statement has touched the existing file.
SqliteDatabase createFresh(const QString& path)
{
    if (QFileInfo::exists(path))
        throw HostDbError(QStringLiteral("'%1' already exists").arg(path));
    return SqliteDatabase(path, SqliteDatabase::Mode::Create);
}

} // namespace

HostFixture::HostFixture(const QString& path, int passwordIterations, Base base)
    : m_path(path)
    , m_db(createFresh(path))
    , m_passwordIterations(passwordIterations)
{
    // A scratch database: durability is not worth an fsync per inserted row.
    execSql(handle(), "PRAGMA synchronous = OFF");
    // Comes before the early return below, because a SchemaOnly fixture needs the tables too.
    createHostSchema(handle());
    if (base == Base::SchemaOnly)
        return;
    addUser(QString::fromLatin1(kDemoUser), QString::fromLatin1(kDemoPassword));
    setRolePassword(QStringLiteral("QORVA_USER"), QString::fromLatin1(kDemoRolePassword));
    setConfigWeight(QStringLiteral("S"));
    // next() gives 1 on an empty table, so this company, line and destination get the keys that
    // kCompany, kLine and kDestination promise. The company comes first because the grant and the
    // default line name it.
    addCompany({});
    grantCompany(QString::fromLatin1(kDemoUser), kCompany);
    addLine({});
    addDestination({});
    // These keys are written out instead of taken from next() and must stay equal to kAddress and
    // kClient. With no column list, the values depend on the column order of the schema.
    exec(QStringLiteral(R"(INSERT INTO "QORVA_MAT.CAMARA" VALUES (1, 101, 1, 'Resfriamento 1');)"
                        R"(INSERT INTO "QORVA_MAT.ENDERECO_ALMOXARIFADO" VALUES (1, 1, 'Trilho 01');)"
                        R"(INSERT INTO "QORVA_FIN.CLIENTE" VALUES (1, 'Cliente Teste Ltda');)"));
    // Products get keys 1 to 3 in loop order, which makes each kProductGroup constant equal to its
    // group number. Another addProduct before this loop would shift them.
    for (int group = 1; group <= 3; ++group)
        addProduct({.group = group});
}

// Returns the largest key plus one: 1, 2 and 5 give 6, so gaps are not refilled. Nothing is
// reserved, so the row must be inserted before the next call for the same table, or both calls
// return the same key. Table and column names cannot be bound as parameters, so they are pasted
// into the SQL and must be plain identifiers.
int HostFixture::next(const char* table, const char* key)
{
    SqliteStatement stmt(handle(), QStringLiteral(R"(SELECT COALESCE(MAX(%1), 0) + 1 FROM "%2")")
                                       .arg(QLatin1String(key), QLatin1String(table)));
    // An aggregate without GROUP BY yields one row even on an empty table, where COALESCE turns
    // the NULL maximum into 0 and the first key becomes 1.
    stmt.step();
    return int(stmt.int64(0));
}

void HostFixture::addUser(const QString& name, const QString& password)
{
    // The name is stored in upper case, and grantCompany does the same, so callers may use either
    // case. On a key conflict OR REPLACE puts the new hash in place of the old one.
    SqliteStatement(handle(), R"(INSERT OR REPLACE INTO "QORVA.USUARIO" (NOME, SENHA_HASH) VALUES (?, ?))")
        .exec(name.toUpper(), hashPassword(password, m_passwordIterations));
}

void HostFixture::setRolePassword(const QString& role, const QString& password)
{
    // Works as addUser does, with the same iteration count, but keyed by the upper-cased role
    // name.
    SqliteStatement(handle(), R"(INSERT OR REPLACE INTO "QORVA.ROLE_SENHA" (ROLE, SENHA_HASH) VALUES (?, ?))")
        .exec(role.toUpper(), hashPassword(password, m_passwordIterations));
}

void HostFixture::grantCompany(const QString& user, int company)
{
    // OR IGNORE keeps the existing row on a key conflict, so granting the same company twice is no
    // error.
    SqliteStatement(handle(), R"(INSERT OR IGNORE INTO "QORVA.USUARIO_EMPRESA" (USUARIO, CODIGO_EMPRESA) VALUES (?, ?))")
        .exec(user.toUpper(), company);
}

void HostFixture::setFixedDate(const QString& value)
{
    // Clearing first leaves at most one row: the new value, or none when the value is empty.
    exec(QStringLiteral(R"(DELETE FROM "QORVA.FIXED_DATE")"));
    if (!value.isEmpty())
        SqliteStatement(handle(), R"(INSERT INTO "QORVA.FIXED_DATE" (VALOR) VALUES (?))").exec(value);
}

void HostFixture::setConfigWeight(const QString& value)
{
    // The old row must go before ID_CONFIG 1 is inserted again. Unlike setFixedDate, this leaves a
    // row behind even for a null value.
    exec(QStringLiteral(R"(DELETE FROM "QORVA.CONFIG_QORVA")"));
    SqliteStatement(handle(), R"(INSERT INTO "QORVA.CONFIG_QORVA" (ID_CONFIG, GERAR_ESTOQUE_ABATE) VALUES (1, ?))")
        .exec(value);
}

int HostFixture::addCompany(const CompanySpec& row)
{
    const int id = next("QORVA_FIS.EMPRESA", "CODIGO_EMPRESA");
    // An empty logo is passed as a null QByteArray, so an array that is empty but not null is
    // treated the same as one never set.
    SqliteStatement(handle(), R"(INSERT INTO "QORVA_FIS.EMPRESA" (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF, CIDADE, UF,)"
                              R"( LOGOTIPO) VALUES (?, ?, ?, ?, ?, ?))")
        .exec(id, row.name, row.sif, nullIfEmpty(row.city), nullIfEmpty(row.uf),
              row.logo.isEmpty() ? QByteArray() : row.logo);
    // Without this row the company has no parameters at all, which is a different case from a row
    // whose emissionDate is NULL.
    if (row.withParameters) {
        SqliteStatement(handle(), R"(INSERT INTO "QORVA_PEC.PARAMETROS" (CODIGO_EMPRESA,)"
                                  R"( UTILIZA_DESCLASSIFICACAO_BANDA, DATA_EMISSAO_RELATORIO) VALUES (?, ?, ?))")
            .exec(id, row.sideDisqualification, row.emissionDate);
    }
    return id;
}

int HostFixture::addLine(const LineSpec& row)
{
    const int id = next("QORVA_PCP.LINHA_PRODUCAO", "ID_LINHA_PRODUCAO");
    // Only the place goes through nullIfEmpty; an empty description or process type is passed on
    // as it is.
    SqliteStatement(handle(), R"(INSERT INTO "QORVA_PCP.LINHA_PRODUCAO" (ID_LINHA_PRODUCAO, CODIGO_EMPRESA,)"
                              R"( DESCRICAO, ATIVA, TIPO_PROCESSO, SIF, LOCAL_PRODUCAO) VALUES (?, ?, ?, ?, ?, ?, ?))")
        .exec(id, row.company, row.description, row.active, row.processType, row.sif, nullIfEmpty(row.place));
    return id;
}

int HostFixture::addDestination(const DestinationSpec& row)
{
    const int id = next("QORVA_PEC.DESTINO_ABATE", "ID_DESTINO_ABATE");
    // The sigla is not run through nullIfEmpty, so a test can tell a null QString from an empty
    // one here.
    SqliteStatement(handle(), R"(INSERT INTO "QORVA_PEC.DESTINO_ABATE" (ID_DESTINO_ABATE, SIGLA, DESCRICAO,)"
                              R"( ATIVO, CLASSIFICACAO_RASTREABILIDADE) VALUES (?, ?, ?, ?, ?))")
        .exec(id, row.sigla, row.description, row.active, row.traceClass);
    return id;
}

int HostFixture::addProduct(const ProductSpec& row)
{
    const int id = next("QORVA_VEN.PRODUTO", "SEQUENCIAL_PRODUTO");
    // Families are linked by material, not by product key. The offset keeps the two numbers apart:
    // product 3 has material 1003, so a query that mixes them up finds nothing among the small
    // keys.
    const int material = 1000 + id;
    SqliteStatement(handle(), R"(INSERT INTO "QORVA_VEN.PRODUTO" (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO,)"
                              R"( DESCRICAO, CODIGO_MATERIAL) VALUES (?, ?, ?, ?))")
        .exec(id, row.code.isEmpty() ? QStringLiteral("P%1").arg(id) : row.code,
              row.description.isEmpty() ? QStringLiteral("PRODUTO %1").arg(id) : row.description, material);
    // The product gets a new family of its own, and the family key is counted separately. After
    // the three base products, product 4 without a family followed by product 5 with one gives
    // product 5 the family key 4 and the family code 104.
    if (row.withFamily) {
        const int family = next("QORVA_PCP.FAMILIA", "ID_FAMILIA");
        SqliteStatement(handle(), R"(INSERT INTO "QORVA_PCP.FAMILIA" (ID_FAMILIA, CODIGO_FAMILIA, DESCRICAO,)"
                                  R"( ATIVO, REFERENCIA_RASTREABILIDADE) VALUES (?, ?, ?, 1, ?))")
            .exec(family, 100 + family, QStringLiteral("Família %1").arg(family), row.group);
        SqliteStatement(handle(), R"(INSERT INTO "QORVA_PCP.FAMILIA_MATERIA_PRIMA" (CODIGO_MATERIAL, ID_FAMILIA) VALUES (?, ?))")
            .exec(material, family);
    }
    return id;
}

void HostFixture::linkProductToFamilyOf(int product, int otherProduct)
{
    // Pairs the first product's material with each family the other product's material is in. If
    // product 4 has no family, linking it to product 2 of the base rows adds (1004, 2). When
    // either product is missing or the other has no family, the SELECT is empty and nothing is
    // inserted, without an error.
    SqliteStatement(handle(), R"(INSERT INTO "QORVA_PCP.FAMILIA_MATERIA_PRIMA" (CODIGO_MATERIAL, ID_FAMILIA))"
                              R"( SELECT P.CODIGO_MATERIAL, FM.ID_FAMILIA FROM "QORVA_VEN.PRODUTO" P,)"
                              R"( "QORVA_VEN.PRODUTO" O JOIN "QORVA_PCP.FAMILIA_MATERIA_PRIMA" FM)"
                              R"( ON FM.CODIGO_MATERIAL = O.CODIGO_MATERIAL)"
                              R"( WHERE P.SEQUENCIAL_PRODUTO = ? AND O.SEQUENCIAL_PRODUTO = ?)")
        .exec(product, otherProduct);
}

int HostFixture::addCarcass(const CarcassSpec& row)
{
    // Stays nullopt when withLot is false, and the carcass row then has no lot.
    std::optional<int> lot;
    if (row.withLot) {
        // Each carcass with a lot gets a new one, even when company and lotSequence repeat. The
        // lot takes its company and slaughter date from the carcass, so the two agree.
        lot = next("QORVA_PEC.LOTE_ABATE", "ID_LOTE_ABATE");
        SqliteStatement(handle(), R"(INSERT INTO "QORVA_PEC.LOTE_ABATE" (ID_LOTE_ABATE, CODIGO_EMPRESA, SEQUENCIA,)"
                                  R"( DATA_ABATE, ID_DESTINO_ABATE) VALUES (?, ?, ?, ?, ?))")
            .exec(lot, row.company, row.lotSequence, row.slaughterDate, row.lotDestination);
    }
    // The document row is made before the carcass that refers to it. A repeated document number
    // adds another row under a new key.
    std::optional<int> dia;
    if (!row.animalDocument.isEmpty()) {
        dia = next("QORVA_PEC.DIA", "ID_DIA");
        SqliteStatement(handle(), R"(INSERT INTO "QORVA_PEC.DIA" (ID_DIA, NUMERO_DIA) VALUES (?, ?))")
            .exec(dia, row.animalDocument);
    }
    const int id = next("QORVA_PEC.REGISTRO_ABATE", "ID_REGISTRO_ABATE");
    SqliteStatement(handle(), R"(INSERT INTO "QORVA_PEC.REGISTRO_ABATE" (ID_REGISTRO_ABATE, CODIGO_EMPRESA,)"
                              R"( ID_LOTE_ABATE, SEQUENCIA_ABATE, DATA_ABATE, ID_DIA, NUMERO_BRINCO,)"
                              R"( RESULTADO_CLASSIFICACAO, PROCEDENCIA_FINAL, PROCEDENCIA_FINAL_B,)"
                              R"( ID_ENDERECO_ALMOXARIFADO, ID_ENDERECO_ALMOXARIFADO_B))"
                              R"( VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))")
        .exec(id, row.company, lot, row.sequence, row.slaughterDate, dia, nullIfEmpty(row.earTag),
              nullIfEmpty(row.classification), row.finalDestination, row.finalDestinationB, row.address,
              row.addressB);
    return id;
}

void HostFixture::addCarcassDestination(int carcass, const QString& side, int destination)
{
    // The side is text here, while addQuarter stores its side as a number.
    SqliteStatement(handle(), R"(INSERT INTO "QORVA_PEC.REGISTRO_ABATE_DESTINO" (ID_REGISTRO_ABATE, LADO,)"
                              R"( ID_DESTINO_ABATE) VALUES (?, ?, ?))")
        .exec(carcass, side, destination);
}

int HostFixture::addQuarter(const QuarterSpec& row)
{
    // Keys start at 1, so this catches a carcass left at its default of 0. It does not look up
    // whether the carcass exists.
    if (row.carcass <= 0)
        throw HostDbError(QStringLiteral("addQuarter needs a carcass"));
    std::optional<int> receivedItem;
    // Tests whether a value is set, not whether it is nonzero, so a SIF of 0 also makes a received
    // quarter. Without it receptionDestination is not used.
    if (row.receivedSif) {
        const int reception = next("QORVA_VEN.RECEPCAO_PRODUTO", "ID_RECEPCAO_PRODUTO");
        SqliteStatement(handle(), R"(INSERT INTO "QORVA_VEN.RECEPCAO_PRODUTO" (ID_RECEPCAO_PRODUTO,)"
                                  R"( DATA_RECEPCAO, ID_DESTINO_ABATE) VALUES (?, '2026-12-01 07:00:00', ?))")
            .exec(reception, row.receptionDestination);
        receivedItem = next("QORVA_VEN.ITEM_RECEPCAO_PRODUTO", "ID_ITEM_RECEPCAO_PRODUTO");
        SqliteStatement(handle(), R"(INSERT INTO "QORVA_VEN.ITEM_RECEPCAO_PRODUTO" (ID_ITEM_RECEPCAO_PRODUTO,)"
                                  R"( ID_RECEPCAO_PRODUTO, SIF) VALUES (?, ?, ?))")
            .exec(receivedItem, reception, row.receivedSif);
    }
    const int entry = next("QORVA_PCP.LOTE_ENTRADA", "ID_LOTE_ENTRADA");
    // The box number follows from the key: entry 7 gets box 500007. receivedItem is NULL for a
    // quarter that was not received.
    SqliteStatement(handle(), R"(INSERT INTO "QORVA_PCP.LOTE_ENTRADA" (ID_LOTE_ENTRADA, NUMERO_CAIXA, PESO,)"
                              R"( CODIGO_SIF, PROCEDENCIA, ID_ITEM_RECEPCAO_PRODUTO) VALUES (?, ?, ?, ?, ?, ?))")
        .exec(entry, 500000 + entry, row.weight, row.sif, row.procedencia, receivedItem);
    // Ties the carcass to the stock entry, so it has to follow the entry's insert.
    SqliteStatement(handle(), R"(INSERT INTO "QORVA_PCP.QUARTEIO" (ID_QUARTEIO, ID_REGISTRO_ABATE,)"
                              R"( ID_LOTE_ENTRADA, BANDA) VALUES (?, ?, ?, ?))")
        .exec(next("QORVA_PCP.QUARTEIO", "ID_QUARTEIO"), row.carcass, entry, row.side);
    // The entry key is returned, not the QUARTEIO key, because addLoadedPiece finds the quarter by
    // its entry.
    return entry;
}

int HostFixture::addOrder(const OrderSpec& row)
{
    // Several orders may name the same packing list: on a key conflict the row already there
    // stays, with the date the first order gave it.
    if (row.packingList) {
        SqliteStatement(handle(), R"(INSERT OR IGNORE INTO "QORVA_VEN.ROMANEIO" (SEQUENCIAL_ROMANEIO, DATA) VALUES (?, ?))")
            .exec(row.packingList, row.packingListDate);
    }
    const int id = next("QORVA_VEN.PEDIDO", "SEQUENCIAL_PEDIDO");
    SqliteStatement(handle(), R"(INSERT INTO "QORVA_VEN.PEDIDO" (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA,)"
                              R"( CODIGO_CLIENTE, DATA_FATURAMENTO, SEQUENCIAL_ROMANEIO) VALUES (?, ?, ?, ?, ?, ?))")
        .exec(id, row.number.isEmpty() ? QStringLiteral("PED%1").arg(id) : row.number, row.company, row.client,
              row.billingDate, row.packingList);
    return id;
}

void HostFixture::addInvoice(int order, qint64 number)
{
    // Does not look for an invoice the order may already have; it inserts another row.
    SqliteStatement(handle(), R"(INSERT INTO "QORVA_VEN.NOTA_FISCAL" (SEQUENCIAL_NOTA, SEQUENCIAL_PEDIDO,)"
                              R"( NUMERO_NOTA) VALUES (?, ?, ?))")
        .exec(next("QORVA_VEN.NOTA_FISCAL", "SEQUENCIAL_NOTA"), order, number);
}

int HostFixture::addLoadedPiece(const LoadedPieceSpec& row)
{
    if (row.quarterEntry <= 0 || row.order <= 0)
        throw HostDbError(QStringLiteral("addLoadedPiece needs a quarter entry and an order"));
    // Pieces of one product in one order share an order item. Two pieces of product 1 in order 1
    // give one ITEM_PEDIDO row and two ITEM_PEDIDO_LOTE rows.
    SqliteStatement item(handle(), R"(SELECT SEQUENCIAL_ITEM_PEDIDO FROM "QORVA_VEN.ITEM_PEDIDO")"
                                   R"( WHERE SEQUENCIAL_PEDIDO = ? AND SEQUENCIAL_PRODUTO = ?)");
    item.bind(1, row.order).bind(2, row.product);
    int itemId = 0;
    if (item.step()) {
        itemId = int(item.int64(0));
    } else {
        itemId = next("QORVA_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO");
        SqliteStatement(handle(), R"(INSERT INTO "QORVA_VEN.ITEM_PEDIDO" (SEQUENCIAL_ITEM_PEDIDO,)"
                                  R"( SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) VALUES (?, ?, ?))")
            .exec(itemId, row.order, row.product);
    }
    const int id = next("QORVA_VEN.ITEM_PEDIDO_LOTE", "ID_ITEM_PEDIDO_LOTE");
    SqliteStatement(handle(), R"(INSERT INTO "QORVA_VEN.ITEM_PEDIDO_LOTE" (ID_ITEM_PEDIDO_LOTE,)"
                              R"( SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, PESO, DATA_MOVIMENTACAO))"
                              R"( VALUES (?, ?, ?, ?, ?))")
        .exec(id, itemId, row.product, row.weight, row.loadedAt);
    // Copies the quarter's entry under a new key with its own weight and links the copy to the
    // piece, leaving the quarter's entry unlinked. With entry 7 as the latest and a weight of 97,
    // entry 8 carries box 500007 and 97, so the box number is what joins the two.
    if (row.separateEntryWeight) {
        SqliteStatement(handle(), R"(INSERT INTO "QORVA_PCP.LOTE_ENTRADA" (ID_LOTE_ENTRADA, NUMERO_CAIXA, PESO,)"
                                  R"( CODIGO_SIF, PROCEDENCIA, ID_ITEM_PEDIDO_LOTE))"
                                  R"( SELECT ?, NUMERO_CAIXA, ?, CODIGO_SIF, PROCEDENCIA, ? FROM "QORVA_PCP.LOTE_ENTRADA")"
                                  R"( WHERE ID_LOTE_ENTRADA = ?)")
            .exec(next("QORVA_PCP.LOTE_ENTRADA", "ID_LOTE_ENTRADA"), *row.separateEntryWeight, id, row.quarterEntry);
    } else {
        // The entry keeps its own weight; the loaded weight is stored with the piece. Loading the
        // same entry again moves its link to the newer piece.
        SqliteStatement(handle(), R"(UPDATE "QORVA_PCP.LOTE_ENTRADA" SET ID_ITEM_PEDIDO_LOTE = ? WHERE ID_LOTE_ENTRADA = ?)")
            .exec(id, row.quarterEntry);
    }
    return id;
}

} // namespace r14::hostdb::test
