/*
 * Checks what opening the main connection sets up, using a demo database on SQLite: the role comes
 * first, then the language procedure, then the company taken from DEFAULT COMPANY, and a failure
 * in one step stops the rest. Every test builds a DemoSessionModule before it touches
 * Global_Library, and tests that need a good logon go through connect(). Tests of a failing logon
 * instead give the role password to applyDeploymentSettings, fill in the connection parameters and
 * call open() themselves. The company is read back from the session, so a test sees the effect and
 * not just the stored parameter.
 */
#include "session/demo_session_module.h"

#include "hostdb/demo_database.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "session/global_library.h"
#include "session/library_error.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using r14::db::Connection;
using r14::db::DbError;
using r14::session::Global_Library;
using r14::session::LibraryError;
using r14::test::DemoSessionModule;

namespace {

TEST(GlobalLibrary, SetsTheCompanyFromDefaultCompanyOnEveryConnect)
{
    // A null company leaves the parameter out. Text that gives no usable code ends as company 0,
    // not as an error: 9999999999 is kept, while 10000000000 has eleven digits and gives 0.
    const struct { const char* why; const char* company; double expected; } cases[] = {
        {"a whole number", "12", 12},
        {"decimal comma of the regional format", "12,5", 12.5},
        {"absent", nullptr, 0},
        {"empty", "", 0},
        {"not a number", "doze", 0},
        {"not a number that Qt reads as one", "nan", 0},
        {"infinity", "inf", 0},
        {"minus infinity", "-inf", 0},
        {"beyond a double", "1e400", 0},
        {"beyond the code's ten digits", "10000000000", 0},
        {"the largest ten-digit code", "9999999999", 9999999999.0},
        {"minus zero", "-0", 0},
    };
    for (const auto& c : cases) {
        // A new module for each row, so a company left by the row before cannot pass for the
        // expected one.
        DemoSessionModule s;
        s.connect(c.company);
        // Exact comparison is sound here because 12.5 and 9999999999 are held exactly in a double.
        // Minus zero equals zero, so that row does not check the sign.
        EXPECT_EQ(s.currentCompany(), c.expected) << c.why;
    }
}

TEST(GlobalLibrary, SetEmpresaChangesTheSessionUntilTheNextConnect)
{
    DemoSessionModule s;
    s.connect("1");
    Global_Library->SetEmpresa(2);
    EXPECT_EQ(s.currentCompany(), 2);
    // The parameter still holds 1, which is why the reopened session below goes back to 1.
    EXPECT_EQ(s.connection().params().value("DEFAULT COMPANY"), "1") << "not stored in the parameters";
    s.connection().close();
    s.connection().open();
    EXPECT_EQ(s.currentCompany(), 1) << "a new session starts from DEFAULT COMPANY again";
}

// A second session of the main connection (the report's legend reads on one) starts as the
// main one is now: role, language settings and the company SetEmpresa chose, until the main
// connection starts a new session of its own.
TEST(GlobalLibrary, ASecondSessionWorksForTheCompanyTheMainOneIsOn)
{
    DemoSessionModule s;
    s.connect("1");
    // The settings are taken anew on each call, so each result shows the main connection as it is
    // at that moment. The query is declared after its connection and so is destroyed before it.
    auto companyOfASecondSession = [&] {
        Connection second(s.connection().sessionSettings());
        second.open();
        r14::db::Query q(second);
        // The line table is readable only with the role enabled.
        q.setText("SELECT QORVA.PKG_QORVA.GET_EMPRESA AS E, "
                  "(SELECT COUNT(*) FROM QORVA_PCP.LINHA_PRODUCAO) AS LINHAS FROM DUAL");
        q.open();
        return q.value(0).toDouble();
    };
    EXPECT_EQ(companyOfASecondSession(), 1);
    Global_Library->SetEmpresa(2);
    EXPECT_EQ(companyOfASecondSession(), 2);
    s.connection().close();
    s.connection().open();
    EXPECT_EQ(companyOfASecondSession(), 1);
}

TEST(GlobalLibrary, SetEmpresaRefusesWhatNoCompanyCodeCanBeAndKeepsTheCompany)
{
    const double inf = std::numeric_limits<double>::infinity();
    // A refused row expects 7, the company set before the call. The limit lies between 9999999999,
    // which is accepted, and 1e10, the first eleven-digit number.
    const struct { const char* why; double code; bool refused; double expected; } cases[] = {
        {"not a number", std::nan(""), true, 7},
        {"infinity", inf, true, 7},
        {"minus infinity", -inf, true, 7},
        {"eleven digits", 1e10, true, 7},
        {"minus eleven digits", -1e10, true, 7},
        {"far beyond", 1e300, true, 7},
        {"ten digits", 9999999999.0, false, 9999999999.0},
        {"minus zero", -0.0, false, 0},
    };
    DemoSessionModule s;
    s.connect("7");
    for (const auto& c : cases) {
        if (c.refused) {
            try {
                Global_Library->SetEmpresa(c.code);
                // Records the failure and goes on, so the company check below still runs for this
                // row.
                ADD_FAILURE() << c.why << ": accepted";
            } catch (const LibraryError& e) {
                EXPECT_TRUE(e.message().startsWith("SetEmpresa:")) << c.why << ": " << e.what();
            }
        } else {
            EXPECT_NO_THROW(Global_Library->SetEmpresa(c.code)) << c.why;
        }
        EXPECT_EQ(s.currentCompany(), c.expected) << c.why;
        // Puts 7 back after an accepted code, so that the next row starts from the same company.
        Global_Library->SetEmpresa(7);
    }
}

TEST(GlobalLibrary, LogonAndRoleFailuresCarryTheDatabaseTextAndNoPassword)
{
    // Each row spoils one password and keeps the other right, so the expected code tells which
    // step refused: ORA-01017 for the logon, ORA-01979 for the role.
    const struct { const char* why; const char* user; const char* password; const char* role; const char* expected; } cases[] = {
        {"wrong password", "DEMO", "wrongpw", r14::hostdb::kDemoRolePassword, "ORA-01017"},
        {"wrong role password", "DEMO", "demo", "WRONGROLEPASSWORD000000000000", "ORA-01979"},
    };
    for (const auto& c : cases) {
        DemoSessionModule s;
        Global_Library->applyDeploymentSettings("SQLite", c.role);
        s.connection().params().setValue("Database", s.databasePath());
        s.connection().params().setValue("User_Name", c.user);
        s.connection().params().setValue("Password", c.password);
        try {
            s.connection().open();
            ADD_FAILURE() << c.why << ": connected";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().startsWith(c.expected)) << c.why << ": " << e.what();
            // The search is case-sensitive, so the user name DEMO in a message would not count as
            // the password demo.
            EXPECT_FALSE(e.message().contains(c.password)) << c.why;
            EXPECT_FALSE(e.message().contains(c.role)) << c.why;
        }
        // In the role row the logon itself is good, so a refused set-up step must also leave the
        // connection closed.
        EXPECT_FALSE(s.connection().isOpen()) << c.why;
    }
}

// Counts calls of the session set-up procedures; registered after the host's objects, so it
// replaces them on the connection.
struct SetupProbe
{
    // Makes the language procedure report an error in place of returning null.
    bool failNls = false;
    // Counted before the error is raised, so a failing call counts as well.
    int nlsCalls = 0;
    int companyCalls = 0;

    // Call it before open(). The connection and SQLite keep a bare pointer to this probe, so it
    // must stay at its address for as long as the connection can open or run statements.
    void install(Connection& connection)
    {
        connection.addSqliteInitializer([this](sqlite3* db, Connection&) {
            // SQLite replaces a function only when the name and the argument count both match, so
            // the 0 here and the 1 below must stay equal to those of the host's procedures.
            sqlite3_create_function_v2(db, "QORVA__SET_NLS_PARAMETERS", 0, SQLITE_UTF8, this,
                [](sqlite3_context* ctx, int, sqlite3_value**) {
                    // SQLite takes a plain function pointer, so the lambda can capture nothing and
                    // finds the probe through the user data.
                    auto* probe = static_cast<SetupProbe*>(sqlite3_user_data(ctx));
                    ++probe->nlsCalls;
                    if (probe->failNls)
                        sqlite3_result_error(ctx, "ORA-06550: QORVA.SET_NLS_PARAMETERS is invalid", -1);
                    else
                        sqlite3_result_null(ctx);
                }, nullptr, nullptr, nullptr);
            sqlite3_create_function_v2(db, "QORVA__PKG_QORVA__SET_EMPRESA", 1, SQLITE_UTF8, this,
                [](sqlite3_context* ctx, int, sqlite3_value**) {
                    ++static_cast<SetupProbe*>(sqlite3_user_data(ctx))->companyCalls;
                    sqlite3_result_null(ctx);
                }, nullptr, nullptr, nullptr);
        });
    }
};

TEST(GlobalLibrary, AFailingSetupStatementStopsTheLaterOnes)
{
    // The nls column is the number of language calls expected: 0 when the role is refused before
    // it, 1 when the procedure runs and fails.
    const struct { const char* why; const char* role; bool failNls; const char* expected; int nls; } cases[] = {
        {"role refused", "WRONGROLEPASSWORD000000000000", false, "ORA-01979", 0},
        {"language procedure fails", r14::hostdb::kDemoRolePassword, true, "ORA-06550", 1},
    };
    for (const auto& c : cases) {
        DemoSessionModule s;
        SetupProbe probe;
        probe.failNls = c.failNls;
        Global_Library->applyDeploymentSettings("SQLite", c.role);
        probe.install(s.connection());
        s.connection().params().setValue("Database", s.databasePath());
        s.connection().params().setValue("User_Name", "DEMO");
        s.connection().params().setValue("Password", "demo");
        try {
            s.connection().open();
            ADD_FAILURE() << c.why << ": connected";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().startsWith(c.expected)) << c.why << ": " << e.what();
        }
        EXPECT_EQ(probe.nlsCalls, c.nls) << c.why;
        // The company step is the last one, so neither row may reach it.
        EXPECT_EQ(probe.companyCalls, 0) << c.why;
    }
}

TEST(GlobalLibrary, RefusesAMissingOrMalformedRolePasswordClearly)
{
    DemoSessionModule s;
    // A malformed password is refused as soon as it is given, whereas the empty one below is
    // accepted here and refused only by open().
    EXPECT_THROW(Global_Library->applyDeploymentSettings("SQLite", "abc' OR '1"), LibraryError);
    Global_Library->applyDeploymentSettings("SQLite", "");
    s.connection().params().setValue("Database", s.databasePath());
    s.connection().params().setValue("User_Name", "DEMO");
    s.connection().params().setValue("Password", "demo");
    try {
        s.connection().open();
        ADD_FAILURE() << "connected without a role password";
    } catch (const LibraryError& e) {
        // This is a LibraryError and not the DbError of a refused role, so a missing setting can
        // be told from a wrong one.
        EXPECT_TRUE(e.message().contains("role password is not configured")) << e.what();
    }
    EXPECT_FALSE(s.connection().isOpen());
}

TEST(GlobalLibrary, TheSecondConnectionCopiesTheMainOneAndRunsNoSetup)
{
    DemoSessionModule s;
    s.connect("7");
    Connection& threads = Global_Library->SQLconectionThreads();
    EXPECT_FALSE(threads.isOpen()) << "nothing opens it";
    // Planted before the connection opens; that it is gone afterwards shows that the parameters
    // are replaced as a whole and not merged.
    threads.params().setValue("Stale", "x");
    threads.open();
    EXPECT_EQ(threads.driverId(), "SQLite");
    EXPECT_EQ(threads.params().value("Database"), s.databasePath());
    EXPECT_EQ(threads.params().value("DEFAULT COMPANY"), "7");
    EXPECT_EQ(threads.params().value("EnableBCD"), "False");
    EXPECT_FALSE(threads.params().contains("Stale")) << "all parameters are replaced";
    r14::db::Query q(threads);
    q.setText("SELECT QORVA.PKG_QORVA.GET_EMPRESA AS E FROM DUAL");
    q.open();
    // Null although DEFAULT COMPANY was copied as 7: the parameter alone sets nothing without the
    // set-up steps.
    EXPECT_TRUE(q.value(0).isNull()) << "no company was set on it";
}

} // namespace
