// The host's stored objects on the embedded database, seen through the data-access layer as
// the library sees them: logon, role, company package, permission, invoice and destination
// functions, SYSDATE with FIXED_DATE.
#include "host_test_support.h"
#include "support/temp_dir.h"

#include "hostdb/demo_database.h"
#include "hostdb/host_connection.h"
#include "hostdb/host_session.h"
#include "hostdb/host_fixture.h"
#include "hostdb/host_objects.h"
#include "hostdb/sqlite_util.h"

#include <QDateTime>
#include <QFileInfo>

#include <map>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace r14::hostdb;
using namespace r14::hostdb::test;

namespace {

// Tests the host's stored functions against a small database that HostFixture builds in a
// temporary directory for each test. The fixture writes through a handle of its own, while the
// tests read through separate connections that log on like a real user. Rows added through the
// fixture after a connect() therefore arrive as another connection's commit, which the tests of
// remembered lists depend on. Most tests follow the same path: add rows, connect, select a
// function FROM DUAL and compare the value.
class HostObjects : public ::testing::Test
{
protected:
    // Must stay declared before host: members are built in this order, and host asks tmp for its
    // path. On destruction the order is reversed, so the fixture goes before its directory.
    r14::test::TempDir tmp;
    HostFixture host{tmp.file(QStringLiteral("host.db"))};

    // The default options give a ready session, with user, company and role set; a test overrides
    // a single field to see the effect of its absence. Each call opens a new connection, with its
    // own session state.
    std::unique_ptr<r14::db::Connection> connect(HostSessionOptions options = {})
    {
        return openHostConnection(host.path(), options);
    }
};

// One logon attempt against the fixture's user DEMO, whose password is "demo".
struct LogonCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    const char* user;
    const char* password;
    bool accepted;
};

class Logon : public HostObjects, public ::testing::WithParamInterface<LogonCase>
{
};

// The connection is put together by hand, without openHostConnection, so that the state of the
// connection after a refused open() can be looked at too.
TEST_P(Logon, ChecksUserAndSaltedPassword)
{
    const LogonCase& c = GetParam();
    r14::db::Connection connection;
    connection.setDriverId(QStringLiteral("SQLite"));
    connection.params().setValue(QStringLiteral("Database"), host.path());
    connection.params().setValue(QStringLiteral("User_Name"), QString::fromUtf8(c.user));
    connection.params().setValue(QStringLiteral("Password"), QString::fromUtf8(c.password));
    // Done while the connection is still closed, because the logon is checked during open().
    installHostObjects(connection);
    if (c.accepted) {
        EXPECT_NO_THROW(connection.open());
        EXPECT_TRUE(connection.isOpen());
        // The rest of the test deals with refused logons.
        return;
    }
    try {
        connection.open();
        // Reached only if open() did not throw. FAIL leaves the test at once, and the handler
        // below does not see it as a DbError.
        FAIL() << "the logon was accepted";
    } catch (const r14::db::DbError& e) {
        // A wrong password and an unknown user must give the same message, so the answer does not
        // reveal which user names exist.
        EXPECT_EQ(e.message(), QString::fromLatin1(kLogonDenied));
    }
    // A refused logon must not leave a half-open connection that could still run statements.
    EXPECT_FALSE(connection.isOpen());
}

// The function at the end turns the name field into the test's suffix, as in
// Cases/Logon.ChecksUserAndSaltedPassword/wrong_password.
INSTANTIATE_TEST_SUITE_P(
    Cases, Logon,
    ::testing::Values(LogonCase{"right_user_and_password", "DEMO", "demo", true},
                      // Oracle user names are case-insensitive, passwords are not.
                      LogonCase{"user_name_in_lower_case", "demo", "demo", true},
                      LogonCase{"password_in_other_case", "DEMO", "DEMO", false},
                      LogonCase{"wrong_password", "DEMO", "demo1", false},
                      LogonCase{"empty_password", "DEMO", "", false},
                      LogonCase{"unknown_user", "NOBODY", "demo", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostObjects, StoredHashesAreSaltedNeverClearText)
{
    // The same password as the fixture's own user, so without a salt both rows would hold the same
    // hash.
    host.addUser(QStringLiteral("OTHER"), QStringLiteral("demo"));
    // Read through the fixture's handle, since the check is about the stored text and not about
    // what a session may see.
    SqliteStatement stmt(host.handle(), R"(SELECT SENHA_HASH FROM "QORVA.USUARIO" ORDER BY NOME)");
    QStringList hashes;
    while (stmt.step())
        hashes << stmt.text(0);
    // One row for DEMO and one for OTHER; the test stops on another number because it indexes
    // both.
    ASSERT_EQ(hashes.size(), 2);
    EXPECT_NE(hashes[0], hashes[1]) << "same password, different salt";
    for (const QString& hash : hashes) {
        EXPECT_TRUE(hash.startsWith(QLatin1String("pbkdf2-sha256$")));
        EXPECT_FALSE(hash.contains(QLatin1String("demo")));
    }
}

TEST_F(HostObjects, MissingDatabaseFileFailsTheConnectAndIsNotCreated)
{
    const QString missing = tmp.file(QStringLiteral("missing.db"));
    EXPECT_THROW(openHostConnection(missing), r14::db::DbError);
    // SQLite can create a missing file when it opens one. A mistyped path would then leave an
    // empty database behind, so the file is looked for after the failed connect.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(HostObjects, HostTablesAreUnreadableUntilTheRoleIsEnabled)
{
    // An empty role password leaves the role disabled, so the session is logged on but cannot read
    // the host's tables.
    auto connection = connect({.rolePassword = QString()});
    // The layer reports a refused table read as a missing table, as Oracle does.
    EXPECT_EQ(errorOf(*connection, QStringLiteral("SELECT COUNT(*) FROM qorva_ven.pedido")).left(9),
              QStringLiteral("ORA-00942"));
    EXPECT_EQ(errorOf(*connection, QStringLiteral("SELECT descricao FROM qorva_pcp.linha_producao")),
              QStringLiteral("ORA-00942: table or view does not exist"));
    // Stored objects run with their owner's rights.
    EXPECT_EQ(scalar(*connection, QStringLiteral("SELECT QORVA.PKG_QORVA.GET_EMPRESA FROM DUAL")).toInt(), 1);

    // The wrong password must give an error and also leave the role off, which the next line
    // checks by reading the table again.
    EXPECT_EQ(errorOf(*connection, QStringLiteral("SET ROLE QORVA_USER IDENTIFIED BY WRONGPASSWORD")),
              QStringLiteral("ORA-01979: missing or invalid password for role 'QORVA_USER'"));
    EXPECT_FALSE(errorOf(*connection, QStringLiteral("SELECT descricao FROM qorva_pcp.linha_producao")).isEmpty());

    // The role takes effect for the following statement on the same connection, without a new
    // logon.
    EXPECT_EQ(errorOf(*connection, QStringLiteral("SET ROLE QORVA_USER IDENTIFIED BY ") +
                                       QString::fromLatin1(kDemoRolePassword)),
              QString());
    EXPECT_EQ(scalar(*connection, QStringLiteral("SELECT descricao FROM qorva_pcp.linha_producao")).toString(),
              QStringLiteral("Linha Teste"));
}

TEST_F(HostObjects, CurrentCompanyBelongsToEachConnection)
{
    // No company is set at logon here, unlike in the second session, so the first one starts from
    // NULL.
    auto first = connect({.company = std::nullopt});
    auto second = connect({.company = 2});
    const QString get = QStringLiteral("SELECT QORVA.PKG_QORVA.Get_Empresa FROM DUAL");
    EXPECT_TRUE(scalar(*first, get).isNull()) << "NULL until set";
    EXPECT_EQ(scalar(*second, get).toInt(), 2);

    r14::db::Query set(*first);
    // Goes through a PL/SQL block with a bound parameter. The value is bound as a floating-point
    // number and must still come back as the company code 12.
    set.setText(QStringLiteral("BEGIN QORVA.PKG_QORVA.SET_EMPRESA(:empresa); END;"));
    set.param(QStringLiteral("empresa")).setAsFloat(12);
    set.execute();
    EXPECT_EQ(scalar(*first, get).toInt(), 12);
    // The other session keeps its 2: a company stored per process or in the file would show 12
    // here.
    EXPECT_EQ(scalar(*second, get).toInt(), 2);
    // The company joins key columns like a number of the table.
    EXPECT_EQ(scalar(*first, QStringLiteral("SELECT COUNT(*) FROM qorva_fis.empresa"
                                            " WHERE codigo_empresa = QORVA.PKG_QORVA.GET_EMPRESA")).toInt(), 0);
    // Company 1 matches because 1 + 1 equals the session's 2, and DUAL adds a single row, so the
    // count is 1. This needs the function to return a number that compares with a computed one,
    // not a text.
    EXPECT_EQ(scalar(*second, QStringLiteral("SELECT COUNT(*) FROM qorva_fis.empresa e, dual"
                                             " WHERE e.codigo_empresa + 1 = QORVA.PKG_QORVA.GET_EMPRESA")).toInt(), 1);
}

TEST_F(HostObjects, CompanyCodesBeyondTheIntegersComeBackAsNumbersAndInfinityIsRefused)
{
    // Starts from an ordinary code, so that the first row of the table has to change it.
    auto connection = connect({.company = 5});
    const QString get = QStringLiteral("SELECT QORVA.PKG_QORVA.GET_EMPRESA FROM DUAL");
    // The rows run in order on one connection, and the order matters: a refused code must leave
    // the previous one in place. That is why both refused rows expect 9e15, the value set just
    // before them. 1e100 does not fit a 64-bit integer, so it can come back right only as a
    // floating-point number.
    const struct { const char* code; const char* error; double expected; } cases[] = {
        {"1e100", nullptr, 1e100},
        {"-1e16", nullptr, -1e16},
        {"9e15", nullptr, 9e15},
        {"1e126", "ORA-01426", 9e15},    // beyond Oracle's NUMBER
        {"-1e999", "ORA-01426", 9e15},   // SQLite reads it as minus infinity
    };
    for (const auto& c : cases) {
        const QString error = errorOf(*connection, QStringLiteral("BEGIN QORVA.PKG_QORVA.SET_EMPRESA(%1); END;").arg(c.code));
        if (c.error)
            EXPECT_TRUE(error.startsWith(QLatin1String(c.error))) << c.code << ": " << qPrintable(error);
        else
            EXPECT_TRUE(error.isEmpty()) << c.code << ": " << qPrintable(error);
        // Checked after refused calls as well, to show that the error came before the session's
        // company was changed.
        EXPECT_EQ(scalar(*connection, get).toDouble(), c.expected) << c.code;
    }
}

TEST_F(HostObjects, PermissionFollowsTheConnectedUsersCompanies)
{
    host.addCompany({.name = QStringLiteral("Sem Acesso")});  // company 2, not granted
    host.addUser(QStringLiteral("Maria"), QStringLiteral("segredo"));
    // Maria gets company 2 and not company 1, the reverse of DEMO, so a function that ignored the
    // user would fail for one of them. The name is given here in upper case and above in mixed
    // case, and both must mean the same user.
    host.grantCompany(QStringLiteral("MARIA"), 2);

    // The company is a text pasted into the statement, which lets one case pass the SQL literal
    // NULL.
    struct Case { QString user; QString password; QString company; int expected; };
    const Case cases[] = {
        {QStringLiteral("DEMO"), QStringLiteral("demo"), QStringLiteral("1"), 1},
        {QStringLiteral("DEMO"), QStringLiteral("demo"), QStringLiteral("2"), 0},
        {QStringLiteral("DEMO"), QStringLiteral("demo"), QStringLiteral("NULL"), 0},
        // Connected in lower case, matched in upper case.
        {QStringLiteral("maria"), QStringLiteral("segredo"), QStringLiteral("2"), 1},
        {QStringLiteral("maria"), QStringLiteral("segredo"), QStringLiteral("1"), 0},
    };
    for (const Case& c : cases) {
        // The user is fixed at logon, so each case needs a connection of its own.
        auto connection = connect({.user = c.user, .password = c.password});
        EXPECT_EQ(scalar(*connection, QStringLiteral("SELECT QORVA.PERMISSAO_EMPRESA(%1) FROM DUAL").arg(c.company))
                      .toInt(),
                  c.expected)
            << qPrintable(c.user) << " / " << qPrintable(c.company);
    }
}

TEST_F(HostObjects, InvoiceNumbersOfAnOrderAscendingByNumber)
{
    // An order without invoices must give NULL, not an empty text.
    const int none = host.addOrder({});
    const int one = host.addOrder({});
    const int two = host.addOrder({});
    host.addInvoice(one, 4711);
    host.addInvoice(two, 20);
    host.addInvoice(two, 9);  // numeric order, not text order
    auto connection = connect();
    const QString sql = QStringLiteral("SELECT QORVA_VEN.NOTAS_PEDIDO(%1) FROM DUAL");
    EXPECT_TRUE(scalar(*connection, sql.arg(none)).isNull());
    EXPECT_EQ(scalar(*connection, sql.arg(one)).toString(), QStringLiteral("4711"));
    // The invoices were added as 20 and then 9, so neither the order of insertion nor a sort as
    // text, both "20, 9", would pass.
    EXPECT_EQ(scalar(*connection, sql.arg(two)).toString(), QStringLiteral("9, 20"));
}

// The stored objects keep their statements per connection: a schema change re-prepares them
// inside the guarded read, and closing the handle never finds them unfinished.
TEST_F(HostObjects, KeptStatementsSurviveSchemaChangesAndLetTheHandleClose)
{
    const int order = host.addOrder({});
    host.addInvoice(order, 77);
    sqlite3* db = nullptr;
    // A raw handle, opened outside the data-access layer, so that the test itself can close it and
    // see the result code.
    ASSERT_EQ(sqlite3_open_v2(host.path().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    registerHostObjects(db, QStringLiteral("demo"));  // role not enabled: only the functions read
    // Calls the function twice in one row, so the kept statement is used again while the outer
    // statement is still running. The outer statement ends with the lambda and cannot be what
    // blocks the close at the end. The double underscore stands where the Oracle name has its dot.
    const auto invoices = [&] {
        SqliteStatement stmt(db, QStringLiteral("SELECT QORVA_VEN__NOTAS_PEDIDO(%1), QORVA_VEN__NOTAS_PEDIDO(%1)")
                                     .arg(order));
        EXPECT_TRUE(stmt.step());
        EXPECT_EQ(stmt.text(1), stmt.text(0));
        return stmt.text(0);
    };
    EXPECT_EQ(invoices(), QStringLiteral("77"));
    // A new table changes the schema, so SQLite has to prepare the kept statement again at its
    // next use. With the role off, that preparation must still be allowed to read the invoices on
    // behalf of the function.
    execSql(db, "CREATE TABLE LATER_CHANGE (X INTEGER)");
    EXPECT_EQ(invoices(), QStringLiteral("77"));
    // The plain close refuses a handle with unfinished statements.
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
}

// The invoice list of an order is remembered between rows, never past a change of the data.
TEST_F(HostObjects, InvoiceListsFollowEveryChangeOfTheData)
{
    const int order = host.addOrder({});
    host.addInvoice(order, 5);
    auto connection = connect();
    // The deletes below run on the reading connection's own handle, because changes of one's own
    // are noticed differently from the commits of others.
    sqlite3* db = connection->sqliteHandle();
    // Maps NULL to a visible marker, so that a missing list cannot pass for an empty text.
    const auto invoices = [&] {
        const QVariant list = scalar(*connection, QStringLiteral("SELECT QORVA_VEN.NOTAS_PEDIDO(SEQUENCIAL_PEDIDO) "
                                                                 "FROM QORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = %1")
                                                      .arg(order));
        return list.isNull() ? QStringLiteral("<NULL>") : list.toString();
    };
    const QString removeAll = QStringLiteral(R"(DELETE FROM "QORVA_VEN.NOTA_FISCAL" WHERE SEQUENCIAL_PEDIDO = %1)").arg(order);
    // This first read fills the memory that the following changes must outdate.
    EXPECT_EQ(invoices(), QStringLiteral("5"));
    host.addInvoice(order, 6); // committed by another connection
    EXPECT_EQ(invoices(), QStringLiteral("5, 6"));
    execSql(db, "BEGIN");
    execSql(db, removeAll);
    // The delete is not committed yet, but the connection that made it must see it at once.
    EXPECT_EQ(invoices(), QStringLiteral("<NULL>"));
    execSql(db, "ROLLBACK");
    // The "<NULL>" remembered inside the transaction is wrong after the rollback, so undoing a
    // change must outdate the memory just as making one does.
    EXPECT_EQ(invoices(), QStringLiteral("5, 6"));
    execSql(db, removeAll); // this connection, outside a transaction
    EXPECT_EQ(invoices(), QStringLiteral("<NULL>"));
}

TEST_F(HostObjects, DestinationsOfASideOrOfBothSides)
{
    const int hilton = host.addDestination({.sigla = QStringLiteral("HL"), .description = QStringLiteral("Hilton")});
    const int china = host.addDestination({.sigla = QStringLiteral("CHN"), .description = QStringLiteral("China")});
    // Assigned to both sides below, yet without a code it must appear in no list, not even in that
    // of both sides.
    const int noSigla = host.addDestination({.sigla = QString(), .description = QStringLiteral("Mercado Interno")});
    // A second destination with the code UE. Side A gets both, and must list the code once.
    const int euAgain = host.addDestination({.sigla = QStringLiteral("UE"), .description = QStringLiteral("UE 2")});
    const int carcass = host.addCarcass({});
    // Has no destinations, so each side must give NULL.
    const int bare = host.addCarcass({.sequence = 2});
    for (int d : {HostFixture::kDestination, hilton, noSigla, euAgain})
        host.addCarcassDestination(carcass, QStringLiteral("A"), d);
    for (int d : {HostFixture::kDestination, china, noSigla})
        host.addCarcassDestination(carcass, QStringLiteral("B"), d);

    auto connection = connect();
    struct Case { int carcass; const char* side; QVariant expected; };
    // For "AB" a destination must be assigned to both sides. Side A has UE, HL, the one without a
    // code and the second UE; side B has UE, CHN and the one without a code. UE and the codeless
    // one are common, which leaves "UE". A side that is neither A, B nor AB gives NULL.
    const Case cases[] = {
        {carcass, "A", QStringLiteral("HL, UE")},   // SIGLA distinct, ascending; none without SIGLA
        {carcass, "B", QStringLiteral("CHN, UE")},
        {carcass, "AB", QStringLiteral("UE")},      // listed for both sides
        {carcass, " b ", QStringLiteral("CHN, UE")}, // the side trimmed, in any case
        {carcass, "ab", QStringLiteral("UE")},
        {carcass, "C", QVariant()},
        {bare, "A", QVariant()},
        {bare, "AB", QVariant()},
    };
    for (const Case& c : cases) {
        const QVariant value = scalar(
            *connection, QStringLiteral("SELECT QORVA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(%1, '%2', 0) FROM DUAL")
                             .arg(c.carcass)
                             .arg(QLatin1String(c.side)));
        // Nullness is compared first, because a null value turned into text looks the same as an
        // empty one.
        EXPECT_EQ(value.isNull(), c.expected.isNull()) << c.carcass << c.side;
        if (!c.expected.isNull()) {
            EXPECT_EQ(value.toString(), c.expected.toString()) << c.carcass << c.side;
        }
    }
}

// A carcass's destinations are remembered between its rows, never past a change of the data.
TEST_F(HostObjects, DestinationListsFollowEveryChangeOfTheData)
{
    const int hilton = host.addDestination({.sigla = QStringLiteral("HL"), .description = QStringLiteral("Hilton")});
    const int carcass = host.addCarcass({});
    host.addCarcassDestination(carcass, QStringLiteral("A"), HostFixture::kDestination);
    auto connection = connect();
    // Takes the carcass from a table row and not as a literal, the way the report calls the
    // function.
    const auto sideA = [&] {
        return scalar(*connection, QStringLiteral("SELECT QORVA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO("
                                                  "ID_REGISTRO_ABATE, 'A', 0) FROM QORVA_PEC.REGISTRO_ABATE "
                                                  "WHERE ID_REGISTRO_ABATE = %1")
                                       .arg(carcass))
            .toString();
    };
    // Must come before the new row is added, so that there is a remembered list to go stale.
    EXPECT_EQ(sideA(), QStringLiteral("UE"));
    host.addCarcassDestination(carcass, QStringLiteral("A"), hilton); // committed by another connection
    EXPECT_EQ(sideA(), QStringLiteral("HL, UE"));
}

// A large report asks for the lists of nearly every carcass: past a few hundred carcasses read
// one at a time, every carcass's lists are read at once. They are the lists of each carcass,
// and follow a change of the data as the others do.
TEST_F(HostObjects, DestinationListsOfManyCarcassesAreEachCarcasssOwn)
{
    // The code here is the one expected in the lists: nullptr marks a destination left out of
    // them, an empty text one that is listed as an empty code.
    struct Destination { int id; const char* sigla; };
    // The position in this array is the bit number d that has() tests. UE stands at positions 0
    // and 4 under two different ids.
    const Destination destinations[] = {
        {HostFixture::kDestination, "UE"},
        {host.addDestination({.sigla = QStringLiteral("HL"), .description = QStringLiteral("Hilton")}), "HL"},
        {host.addDestination({.sigla = QStringLiteral("CHN"), .description = QStringLiteral("China")}), "CHN"},
        {host.addDestination({.sigla = QString(), .description = QStringLiteral("Mercado Interno")}), nullptr},
        {host.addDestination({.sigla = QStringLiteral("UE"), .description = QStringLiteral("UE 2")}), "UE"},
        {host.addDestination({.sigla = QStringLiteral("-"), .description = QStringLiteral("Vazia")}), ""},
    };
    constexpr int kDestinations = int(std::size(destinations));
    host.exec(QStringLiteral(R"(UPDATE "QORVA_PEC.DESTINO_ABATE" SET SIGLA = '' WHERE ID_DESTINO_ABATE = %1)")
                  .arg(destinations[kDestinations - 1].id)); // an empty code, listed as one
    // Well past the few hundred single reads after which all lists are read at once, so both ways
    // of reading are used in one statement.
    constexpr int kCarcasses = 700;
    // Each carcass's destinations of a side, by a pattern of its number; every 50th carcass has
    // none, and every 30th has a row of side "a", which is no side A.
    const auto has = [](int i, int side, int d) { return i % 50 != 0 && ((i * (side == 0 ? 3 : 7)) >> d) & 1; };
    std::map<int, int> numberOf; // carcass id -> i
    // A single transaction for the thousands of inserts; otherwise SQLite would commit each one
    // separately.
    host.exec(QStringLiteral("BEGIN"));
    for (int i = 0; i < kCarcasses; ++i) {
        const int carcass = host.addCarcass({.sequence = i + 1});
        numberOf[carcass] = i;
        for (int side = 0; side < 2; ++side)
            for (int d = 0; d < kDestinations; ++d)
                if (has(i, side, d))
                    host.addCarcassDestination(carcass, side == 0 ? QStringLiteral("A") : QStringLiteral("B"),
                                               destinations[d].id);
        // Carcass 0 has this row and no other, so its lists must all be NULL. The function accepts
        // its argument in any case, but the stored side has to match exactly.
        if (i % 30 == 0)
            host.addCarcassDestination(carcass, QStringLiteral("a"), destinations[1].id);
    }
    host.exec(QStringLiteral("COMMIT"));
    // Builds the expected text independently of the database: sorted, without repeats, and NULL
    // when there are no codes. A list holding just the empty code is not empty.
    const auto listOf = [](QStringList codes) {
        codes.sort();
        codes.removeDuplicates();
        return codes.isEmpty() ? QVariant() : QVariant(codes.join(QStringLiteral(", ")));
    };
    const auto codesOf = [&](int i, const QString& side) {
        QStringList codes;
        for (int d = 0; d < kDestinations; ++d) {
            // For both sides the same destination is required, not the same code: UE at position 0
            // on side A and at position 4 on side B do not make a common UE.
            const bool listed = side == u'A' ? has(i, 0, d) : side == u'B' ? has(i, 1, d) : has(i, 0, d) && has(i, 1, d);
            if (listed && destinations[d].sigla)
                codes << QString::fromLatin1(destinations[d].sigla);
        }
        return codes;
    };

    auto connection = connect();
    for (const QString& side : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AB")}) {
        SCOPED_TRACE(side.toStdString());
        r14::db::Query lists(*connection);
        // One statement asks for the list of each carcass in the table, which is what drives the
        // function past its limit for single reads.
        lists.setText(QStringLiteral("SELECT ID_REGISTRO_ABATE, QORVA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO("
                                     "ID_REGISTRO_ABATE, '%1', 0) FROM QORVA_PEC.REGISTRO_ABATE")
                          .arg(side));
        int rows = 0;
        for (lists.open(); !lists.eof(); lists.next(), ++rows) {
            const auto carcass = numberOf.find(lists.value(0).toInt());
            if (carcass == numberOf.end())
                continue; // the fixture's own carcasses
            const QVariant want = listOf(codesOf(carcass->second, side));
            const QVariant got = lists.value(1);
            // Stops at the first wrong carcass, as a mix-up in the lists read at once would repeat
            // for hundreds of rows.
            ASSERT_EQ(got.isNull(), want.isNull()) << "carcass " << carcass->second;
            if (!want.isNull()) {
                ASSERT_EQ(got.toString(), want.toString()) << "carcass " << carcass->second;
            }
        }
        // Shows that the loop really ran over the added carcasses; the fixture's own may add to
        // the number.
        EXPECT_GE(rows, kCarcasses);
    }
    // Another connection's commit shows in the next statement.
    const int last = numberOf.rbegin()->first;
    host.addCarcassDestination(last, QStringLiteral("A"), destinations[2].id);
    EXPECT_EQ(scalar(*connection, QStringLiteral("SELECT QORVA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(%1, 'A', 0) FROM DUAL")
                                     .arg(last)),
              listOf(codesOf(numberOf.rbegin()->second, QStringLiteral("A")) << QStringLiteral("CHN")));
}

TEST_F(HostObjects, SysdateFollowsFixedDateWhenSet)
{
    auto connection = connect();
    const QString sql = QStringLiteral(R"(SELECT SYSDATE "Data" FROM DUAL)");
    // Set after the connection was opened, so the session must look the date up when SYSDATE is
    // read and not keep one from the logon.
    host.setFixedDate(QStringLiteral("2026-12-24 15:30:05"));
    EXPECT_EQ(scalar(*connection, sql).toDateTime(), QDateTime(QDate(2026, 12, 24), QTime(15, 30, 5)));

    // An empty date takes the setting away, and SYSDATE goes back to the clock.
    host.setFixedDate(QString());
    const QDateTime clock = scalar(*connection, sql).toDateTime();
    ASSERT_TRUE(clock.isValid());
    // Oracle's DATE holds whole seconds, so the clock's milliseconds must not come through.
    EXPECT_EQ(clock.time().msec(), 0);
    // The margin of a day leaves room for a time-zone difference between the two clocks.
    EXPECT_LT(std::abs(clock.secsTo(QDateTime::currentDateTime())), 24 * 3600);
}

TEST_F(HostObjects, LanguageParametersOfTheSession)
{
    // Connects without the usual language setup, so that the format before the procedure runs can
    // be seen.
    auto connection = connect({.setNlsParameters = false});
    const QString sql = QStringLiteral("SELECT NLS_SESSION_PARAMETER('%1') FROM DUAL");
    EXPECT_EQ(scalar(*connection, sql.arg(QLatin1String("NLS_DATE_FORMAT"))).toString(), QStringLiteral("DD-MON-RR"));
    // The procedure must change the parameters of the session that calls it, so the values are
    // read again on the same connection.
    EXPECT_EQ(errorOf(*connection, QStringLiteral("BEGIN QORVA.SET_NLS_PARAMETERS; END;")), QString());
    EXPECT_EQ(scalar(*connection, sql.arg(QLatin1String("NLS_DATE_FORMAT"))).toString(), QStringLiteral("DD/MM/YYYY"));
    EXPECT_EQ(scalar(*connection, sql.arg(QLatin1String("NLS_NUMERIC_CHARACTERS"))).toString(), QStringLiteral(",."));
}

} // namespace
