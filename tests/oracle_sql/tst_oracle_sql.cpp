// The plant runs the library's SQL on Oracle, which no machine here has; every other test runs it
// on the embedded database, whose dialect would also accept what Oracle rejects. So the
// statements of representative runs are traced (R14_SQL_TRACE) and every distinct one is parsed
// with an Oracle PL/SQL grammar, its function calls checked against the Oracle built-ins the
// dialect gives Oracle's results, the aggregates and the host's stored objects.
//
// The runs: r14 over the report's filters, orderings, hidden columns and legend; the lookup
// dialog suite (every operator and case option); the session suite (set-up statements and the
// shared routines).

#include "hostdb/host_objects.h"
#include "platform/db/oracle_functions.h"
#include "support/build_machine_tool.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>
#include <iostream>
#include <sqlite3.h>

namespace {

using r14::test::TempDir;

// Aggregates Oracle and SQLite compute alike, left to SQLite by the dialect.
const QStringList kAggregates = {"COUNT", "SUM", "MIN", "MAX", "AVG"};

// What the dialect and the embedded host register (SQLite's own functions are built in), host
// objects back in their dotted names; the dialect's ORA_ helpers are targets of translation only.
QStringList allowedFunctions()
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    EXPECT_TRUE(r14::db::registerOracleFunctions(db));
    r14::hostdb::registerHostObjects(db, QStringLiteral("DEMO"));
    QSet<QString> registered;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT DISTINCT UPPER(name) FROM pragma_function_list WHERE builtin = 0", -1, &stmt,
                       nullptr);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
        registered.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    EXPECT_TRUE(registered.contains("DECODE")) << "the dialect's functions are not listed";

    QStringList allowed = kAggregates;
    for (const QString& name : registered) {
        if (!name.startsWith(QLatin1String("ORA_")))
            allowed.append(QString(name).replace(QLatin1String("__"), QLatin1String(".")));
    }
    return allowed;
}

class TracedRuns : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("R14_SQL_TRACE"), trace);
        env.insert(QStringLiteral("R14_SQL_TRACE_VALUES"), QStringLiteral("1"));
        env.insert(QStringLiteral("R14_DRIVER"), QStringLiteral("sqlite"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    // Runs a program with the trace on; `okCodes` are the exit codes the run may end with.
    void run(const QString& program, const QStringList& args, QList<int> okCodes = {0})
    {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir.path());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, args);
        ASSERT_TRUE(process.waitForFinished(600000)) << qPrintable(program);
        EXPECT_TRUE(okCodes.contains(process.exitCode()))
            << qPrintable(program + u' ' + args.join(u' ')) << " exited " << process.exitCode() << ":\n"
            << process.readAll().right(4000).constData();
    }

    void r14(const QStringList& args, QList<int> okCodes = {0})
    {
        run(QStringLiteral(R14_BIN), args, okCodes);
    }

    TempDir dir;
    QString trace = dir.file("trace.sql");
    QProcessEnvironment env;
};

TEST_F(TracedRuns, everyStatementParsesAsOracleSqlCallingOnlyOracleOrHostFunctions)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS(); // the grammar runs in the build machine's node
    const QString db = dir.file("demo.db");
    r14({"demo-db", db, "--quarters", "400"});

    // Demo data spans the months before today: no date filter finds everything, the ranges
    // below put every date clause in the text whether or not rows match.
    const QStringList base = {"--db", db, "-o", dir.file("out")};
    const QStringList allFilters = {"--line", "1", "--family", "0", "--packing-list", "1", "--order", "1",
                                    "--sif", "1", "--slaughter", "01/01/2020", "31/12/2030",
                                    "--loading", "01/01/2020 00:00", "31/12/2030 23:59"};
    const struct { const char* command; QStringList options; } reports[] = {
        {"pdf", {"--line", "1", "--no-slaughter-filter", "--no-loading-filter"}},
        {"pdf", allFilters + QStringList{"--sort", "loading-time", "--no-legend"}},
        {"csv", allFilters + QStringList{"--sort", "sequence", "--hide", "chamber"}},
        {"csv", {"--no-slaughter-filter", "--no-loading-filter", "--hide", "conforme", "--sort", "loading-time"}},
        {"pdf", {"--no-slaughter-filter", "--no-loading-filter", "--hide", "time,weight"}},
        {"pdf", {"--no-slaughter-filter", "--no-loading-filter", "--hide", "chamber,conforme,time,weight"}},
        {"pdf", {"--family", "999"}},
    };
    for (const auto& report : reports)
        r14(QStringList{QString::fromLatin1(report.command)} + base + report.options, {0, 1});

    for (const char* suite : {R14_LOOKUP_SUITE, R14_SESSION_SUITE})
        run(QString::fromUtf8(suite), {"--gtest_brief=1"});

    QFile allowedFile(dir.file("allowed.txt"));
    ASSERT_TRUE(allowedFile.open(QIODevice::WriteOnly));
    allowedFile.write(allowedFunctions().join(u'\n').toUtf8());
    allowedFile.close();
    ASSERT_TRUE(QFile::exists(trace));

    QProcess check;
    QProcessEnvironment nodeEnv = QProcessEnvironment::systemEnvironment();
    nodeEnv.insert(QStringLiteral("NODE_PATH"), QStringLiteral(R14_GRAMMAR_MODULES));
    check.setProcessEnvironment(nodeEnv);
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(QStringLiteral(R14_NODE), {QStringLiteral(R14_PARSE_SCRIPT), trace, allowedFile.fileName()});
    ASSERT_TRUE(check.waitForFinished(600000));
    const QByteArray report = check.readAll();
    EXPECT_EQ(check.exitCode(), 0) << report.constData();
    EXPECT_TRUE(report.contains(" distinct statements, 0 with problems")) << report.constData();
    std::cout << report.constData();
}

} // namespace
