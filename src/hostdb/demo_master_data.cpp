/*
 * Writes the rows with fixed keys that the volume generator refers to by number, so it can draw a
 * destination, address, product or client without reading anything back. insertMasterData runs
 * four helpers in turn, and each prepares its inserts and executes them once per row. Two options
 * reach the content: the seed goes into the password salts and the weight letter into the
 * configuration row. Everything else is constant, and a change to a key here has to be matched in
 * the constants and the Product enum of the header.
 */
#include "hostdb/demo_master_data.h"

#include "hostdb/password_hash.h"
#include "hostdb/sqlite_util.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>

namespace r14::hostdb::demo {

namespace {

// Salts derived from the seed keep the file reproducible; these are demo credentials only.
QByteArray demoSalt(const DemoOptions& options, const char* purpose)
{
    // The purpose keeps the two salts of one seed apart: seed 1 hashes "1:user" for the user and
    // "1:role" for the role.
    QByteArray material = QByteArray::number(qulonglong(options.seed)) + ':' + purpose;
    return QCryptographicHash::hash(material, QCryptographicHash::Sha256).left(16);
}

// Company 1's logo: a small drawn BMP, pixel by pixel so no font or platform plugin is needed.
QByteArray demoLogo()
{
    QImage image(160, 64, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Cells of 8 by 8 pixels whose column and row add up to a multiple of 5 form diagonal
            // stripes: x = 40, y = 0 gives 5 + 0, and x = 32, y = 8 gives 4 + 1, so both are in a
            // band.
            const bool band = (x / 8 + y / 8) % 5 == 0;
            const bool frame = x < 3 || y < 3 || x >= image.width() - 3 || y >= image.height() - 3;
            // At the far corner, x = 159 and y = 63, red is 150 + 79 = 229 and green 20 + 63 = 83.
            // A wider image would pass 255 from x = 212 on.
            QRgb colour = qRgb(150 + x / 2, 20 + y, 30);
            if (band)
                colour = qRgb(240, 240, 230);
            // Tested after the band so that the frame wins where both hold, as at x = 0, y = 0.
            if (frame)
                colour = qRgb(60, 10, 10);
            image.setPixel(x, y, colour);
        }
    }
    QByteArray bytes;
    // The buffer writes into `bytes` itself, which therefore has to outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        throw HostDbError(QStringLiteral("Cannot encode the demo logo as BMP"));
    return bytes;
}

// Stores hashes only. A random salt here would give a different file on each run and break the
// promise of identical content for the same seed.
void insertSecurity(sqlite3* db, const DemoOptions& options)
{
    SqliteStatement user(db, R"(INSERT INTO "QORVA.USUARIO" (NOME, SENHA_HASH) VALUES (?, ?))");
    user.exec(kDemoUser, hashPasswordWithSalt(QString::fromLatin1(kDemoPassword), demoSalt(options, "user")));
    SqliteStatement role(db, R"(INSERT INTO "QORVA.ROLE_SENHA" (ROLE, SENHA_HASH) VALUES (?, ?))");
    role.exec("QORVA_USER",
              hashPasswordWithSalt(QString::fromLatin1(kDemoRolePassword), demoSalt(options, "role")));
    SqliteStatement grant(db, R"(INSERT INTO "QORVA.USUARIO_EMPRESA" (USUARIO, CODIGO_EMPRESA) VALUES (?, ?))");
    grant.exec(kDemoUser, kCompanyMain);
    grant.exec(kDemoUser, kCompanyBranch);
}

void insertCompanies(sqlite3* db, const DemoOptions& options)
{
    SqliteStatement company(db, R"(INSERT INTO "QORVA_FIS.EMPRESA")"
                                R"( (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF, CIDADE, UF, LOGOTIPO) VALUES (?, ?, ?, ?, ?, ?))");
    company.exec(kCompanyMain, "Frigorífico Qorva Matriz Ltda", 123, "Campo Grande", "MS", demoLogo());
    company.exec(kCompanyBranch, "Qorva Carnes Filial Rio Verde Ltda", 4567, "Rio Verde", "GO", nullptr);

    SqliteStatement config(db, R"(INSERT INTO "QORVA.CONFIG_QORVA" (ID_CONFIG, GERAR_ESTOQUE_ABATE) VALUES (1, ?))");
    // Converted to a string so that the letter is bound as text and not as a character code.
    // generateDemoData has already refused anything but P and S.
    config.exec(QString(QLatin1Char(options.configWeight)));

    // Side-based disqualification and the emission date are on for the main company only.
    SqliteStatement params(db, R"(INSERT INTO "QORVA_PEC.PARAMETROS")"
                               R"( (CODIGO_EMPRESA, UTILIZA_DESCLASSIFICACAO_BANDA, DATA_EMISSAO_RELATORIO) VALUES (?, ?, ?))");
    params.exec(kCompanyMain, 1, 1);
    params.exec(kCompanyBranch, 0, 0);

    SqliteStatement line(db, R"(INSERT INTO "QORVA_PCP.LINHA_PRODUCAO" (ID_LINHA_PRODUCAO, CODIGO_EMPRESA,)"
                             R"( DESCRICAO, ATIVA, TIPO_PROCESSO, SIF, LOCAL_PRODUCAO) VALUES (?, ?, ?, ?, ?, ?, ?))");
    // Header SIF paths: company city/UF (1), the line's own SIF and place (2), company SIF with
    // the line's place (3).
    line.exec(1, kCompanyMain, "Expedição Quartos Matriz", 1, "M", nullptr, nullptr);
    line.exec(2, kCompanyMain, "Desossa e Quarteio Matriz", 1, "M", 321, "Campo Grande - Unidade Norte");
    line.exec(3, kCompanyBranch, "Expedição Quartos Filial", 1, "M", nullptr, "Rio Verde - Unidade 2");
    line.exec(4, kCompanyMain, "Quarteio Antigo (desativada)", 0, "M", nullptr, nullptr);
    line.exec(5, kCompanyMain, "Industrializados", 1, "I", nullptr, nullptr);
}

void insertSlaughterCatalog(sqlite3* db)
{
    SqliteStatement dest(db, R"(INSERT INTO "QORVA_PEC.DESTINO_ABATE" (ID_DESTINO_ABATE, SIGLA, DESCRICAO,)"
                             R"( ATIVO, CLASSIFICACAO_RASTREABILIDADE) VALUES (?, ?, ?, ?, ?))");
    // The ids must run from 1 to kDestinationCount without a gap, because the generator draws any
    // number in that range. Row 4 lacks only the SIGLA, while row 6 lacks the classification as
    // well.
    dest.exec(1, "UE", "União Europeia", 1, "E");
    dest.exec(2, "HL", "Cota Hilton", 1, "H");
    dest.exec(3, "CHN", "China", 1, "C");
    dest.exec(4, nullptr, "Mercado Interno", 1, "M");
    dest.exec(5, "RUS", "Rússia", 0, "R");
    dest.exec(6, nullptr, "Sem Habilitação", 1, nullptr);

    SqliteStatement chamber(db, R"(INSERT INTO "QORVA_MAT.CAMARA" (ID_CAMARA, CODIGO_CAMARA, NUMERO_CAMARA,)"
                                R"( DESCRICAO) VALUES (?, ?, ?, ?))");
    chamber.exec(1, 101, 1, "Resfriamento 1");
    chamber.exec(2, 102, 2, "Resfriamento 2");
    chamber.exec(3, 201, 3, "Estocagem de Quartos");
    chamber.exec(4, 301, 4, "Túnel de Congelamento");

    SqliteStatement address(db, R"(INSERT INTO "QORVA_MAT.ENDERECO_ALMOXARIFADO")"
                                R"( (ID_ENDERECO_ALMOXARIFADO, ID_CAMARA, DESCRICAO) VALUES (?, ?, ?))");
    // Stops one short of kAddressCount, leaving the last id for the row without a chamber. Ids 1
    // to 12 go round the four chambers, three each: id 5 gives 4 % 4 + 1 = 1 and id 12 gives 11 %
    // 4 + 1 = 4.
    for (int id = 1; id < kAddressCount; ++id)
        address.exec(id, (id - 1) % 4 + 1, QStringLiteral("Trilho %1").arg(id, 2, 10, QLatin1Char('0')));
    address.exec(kAddressCount, nullptr, "Doca de Expedição");
}

void insertProducts(sqlite3* db)
{
    SqliteStatement family(db, R"(INSERT INTO "QORVA_PCP.FAMILIA" (ID_FAMILIA, CODIGO_FAMILIA, DESCRICAO,)"
                               R"( ATIVO, REFERENCIA_RASTREABILIDADE) VALUES (?, ?, ?, ?, ?))");
    family.exec(1, 101, "Traseiro Especial", 1, 1);
    family.exec(2, 102, "Traseiro Serrote", 1, 1);
    family.exec(3, 201, "Ponta de Agulha", 1, 2);
    family.exec(4, 301, "Dianteiro com Acém", 1, 3);
    family.exec(5, 302, "Dianteiro sem Paleta", 0, 3);
    // Group 0 and a null group are different cases: the summary labels the first "0 Sem Grupo de
    // Família" and the second "família sem grupo".
    family.exec(6, 401, "Carcaça Casada", 1, 0);
    family.exec(7, 501, "Miúdos", 1, nullptr);

    SqliteStatement link(db, R"(INSERT INTO "QORVA_PCP.FAMILIA_MATERIA_PRIMA" (CODIGO_MATERIAL, ID_FAMILIA) VALUES (?, ?))");
    // A product reaches its family only through its material. Joining over this table gives two
    // rows for material 1001 and none for 9001, so a count of pieces needs DISTINCT and an outer
    // join.
    link.exec(1001, 1);
    link.exec(1001, 2);  // one material in two families of the same group
    link.exec(1002, 2);
    link.exec(2001, 3);
    link.exec(3001, 4);
    link.exec(3002, 5);
    link.exec(4001, 6);
    link.exec(5001, 7);

    SqliteStatement product(db, R"(INSERT INTO "QORVA_VEN.PRODUTO" (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO,)"
                                R"( DESCRICAO, CODIGO_MATERIAL) VALUES (?, ?, ?, ?))");
    // The order of the enum matters as well: the generator gives products from WholeCarcass
    // upwards the light range of 20.0 to 60.0 kg, so a new quarter product has to come before it.
    product.exec(HindSharedMaterial, "1001", "TRASEIRO ESPECIAL RESFRIADO", 1001);
    product.exec(HindSerrote, "1002", "TRASEIRO SERROTE RESFRIADO", 1002);
    product.exec(PontaDeAgulha, "2001", "PONTA DE AGULHA RESFRIADA", 2001);
    product.exec(ForeAcem, "3001", "DIANTEIRO COM ACÉM RESFRIADO", 3001);
    product.exec(ForeSemPaleta, "3002", "DIANTEIRO SEM PALETA RESFRIADO", 3002);
    product.exec(WholeCarcass, "4001", "CARCAÇA CASADA RESFRIADA", 4001);
    product.exec(Offal, "5001", "MIÚDOS DIVERSOS", 5001);
    product.exec(NoFamily, "9001", "PRODUTO SEM FAMÍLIA", 9001);

    static const char* const kCities[] = {"São Paulo", "Campinas", "Curitiba", "Goiânia", "Cuiabá",
                                          "Belo Horizonte", "Santos", "Londrina", "Uberlândia", "Brasília"};
    SqliteStatement client(db, R"(INSERT INTO "QORVA_FIN.CLIENTE" (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (?, ?))");
    // Codes run from 1001 to 1020, the range the orders draw from. The ten cities repeat from id
    // 11 on, and the id in the name keeps the names distinct.
    for (int id = 1; id <= kClientCount; ++id)
        client.exec(1000 + id, QStringLiteral("Distribuidora de Carnes %1 %2 Ltda")
                                   .arg(QString::fromUtf8(kCities[(id - 1) % 10]))
                                   .arg(id));
}

} // namespace

// Opens no transaction of its own: generateDemoData holds one around this call and the volume
// rows, so both are committed together.
void insertMasterData(sqlite3* db, const DemoOptions& options)
{
    insertSecurity(db, options);
    insertCompanies(db, options);
    insertSlaughterCatalog(db);
    insertProducts(db);
}

} // namespace r14::hostdb::demo
