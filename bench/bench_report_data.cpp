// Report data of the shipping-quarters report on demo databases of 10,000 and 100,000
// quarters: the time to prepare and open the report rows and the legend, against the floor of
// reading the same rows and columns from one pre-joined table through the same layer in the
// same run. Targets: report data at most 2.5x the floor on CPU; report and legend under 3 s at
// 100,000. The report runs again with the window's date filters on over every date, for what
// their clauses add. CPU seconds are printed beside wall seconds: on a shared machine the wall time mostly
// measures the other processes, and the ratio is taken on CPU time. The rows are read whole and
// the legend after them here, not in parts on a second session beside them, so that the
// process's CPU time of each statement is its own. Each figure is the least of five rounds.
#include "hostdb/demo_database.h"
#include "hostdb/host_connection.h"
#include "hostdb/sqlite_util.h"
#include "platform/db/mem_dataset.h"
#include "platform/db/query.h"
#include "platform/db/sqlite_glue.h"
#include "reports/shipping_quarters/shipping_quarters_columns.h"
#include "reports/shipping_quarters/shipping_quarters_data.h"
#include "reports/shipping_quarters/shipping_quarters_run.h"
#include "session/global_library.h"

#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

using namespace r14;
using shipping::ShippingQuartersData;

namespace {

struct Stopwatch
{
    QElapsedTimer wall;
    std::clock_t cpuStart = 0;
    void start()
    {
        wall.start();
        cpuStart = std::clock();
    }
    double wallSeconds() const { return wall.nsecsElapsed() / 1e9; }
    double cpuSeconds() const { return double(std::clock() - cpuStart) / CLOCKS_PER_SEC; }
};

// The least wall and CPU time of the rounds of one measurement.
struct Timing
{
    double wall = 1e9;
    double cpu = 1e9;
    void keepLeast(const Stopwatch& timer)
    {
        wall = std::min(wall, timer.wallSeconds());
        cpu = std::min(cpu, timer.cpuSeconds());
    }
};

constexpr int kRounds = 5;

// Copies the report rows into one plain table with the report's 32 columns.
void writeFlatTable(const QString& path, const db::MemDataset& rows)
{
    const auto columns = shipping::reportColumns();
    QStringList declarations;
    QStringList marks;
    for (const auto& c : columns) {
        const char* type = c.type == db::FieldType::String     ? "VARCHAR2(4000)"
                           : c.type == db::FieldType::DateTime ? "DATE"
                                                               : "NUMBER";
        declarations << QString(c.name) + QLatin1Char(' ') + QLatin1String(type);
        marks << QStringLiteral("?");
    }
    hostdb::SqliteDatabase file(path, hostdb::SqliteDatabase::Mode::OpenExisting);
    sqlite3* db = file.handle();
    hostdb::execSql(db, QStringLiteral("DROP TABLE IF EXISTS BENCH_FLAT; CREATE TABLE BENCH_FLAT (%1)")
                            .arg(declarations.join(QStringLiteral(", "))));
    hostdb::execSql(db, "BEGIN");
    sqlite3_stmt* insert = nullptr;
    const QByteArray sql =
        QStringLiteral("INSERT INTO BENCH_FLAT VALUES (%1)").arg(marks.join(u',')).toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr);
    for (int row = 0; row < rows.recordCount(); ++row) {
        for (int col = 0; col < rows.fieldCount(); ++col) {
            const QVariant& v = rows.value(row, col);
            if (v.isNull()) {
                sqlite3_bind_null(insert, col + 1);
            } else if (columns[col].type == db::FieldType::String
                       || columns[col].type == db::FieldType::DateTime) {
                const QByteArray text = v.typeId() == QMetaType::QDateTime
                                            ? v.toDateTime().toString("yyyy-MM-dd HH:mm:ss").toUtf8()
                                            : v.toString().toUtf8();
                sqlite3_bind_text(insert, col + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_double(insert, col + 1, v.toDouble());
            }
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    hostdb::execSql(db, "COMMIT");
}

} // namespace

int main(int argc, char** argv)
{
    // The run lays the report out too, which needs fonts: a GUI application, off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // An optional folder argument keeps the demo databases there for a look at the plans.
    QTemporaryDir scratch;
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : scratch.path());
    if (!scratch.isValid() || !dir.exists()) {
        std::fprintf(stderr, "cannot create a scratch folder\n");
        return 1;
    }
    // SQLite set up as the report's first connection sets it up in `r14` and in a host that
    // has not used SQLite before: the demo database built here would start it first.
    db::prepareSqliteLibrary();
    session::TGlobal_Library::setEmbeddedHostInstaller(&hostdb::installHostObjects);

    for (int quarters : {10000, 100000}) {
        hostdb::DemoOptions options;
        options.quarters = quarters;
        options.overwrite = true;
        const QString path = dir.filePath(QStringLiteral("demo-%1.db").arg(quarters));
        hostdb::createDemoDatabase(path, options);

        auto library = std::make_unique<session::TGlobal_Library>();
        session::Global_Library = library.get();
        library->applyDeploymentSettings(QStringLiteral("SQLite"),
                                         QString::fromLatin1(hostdb::kDemoRolePassword));
        db::Connection& connection = library->DBXConnection();
        connection.params().setValue(QStringLiteral("Database"), path);
        connection.params().setValue(QStringLiteral("User_Name"), QString::fromLatin1(hostdb::kDemoUser));
        connection.params().setValue(QStringLiteral("Password"), QString::fromLatin1(hostdb::kDemoPassword));
        connection.params().setValue(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
        connection.open();

        {
            shipping::ShippingQuartersRun run(connection);
            run.open();
            ShippingQuartersData& data = run.data();
            data.setReadLegendAhead(false);
            data.setReadRowsOnTwoSessions(false);
            shipping::ShippingQuartersFilter filter;
            filter.productionLine = data.cds_LinhaProducao().value(0, 0).toDouble();
            filter.slaughterDateFilter = false;
            filter.loadingDateFilter = false;

            // The report and the floor run in turn, several rounds, and each keeps its least
            // CPU time: a single run of either moved by a quarter with the machine's other load
            // and the allocator's state, and its ratio with it.
            Timing report, legend, floor;
            int rows = 0;
            db::Query flat(connection);
            db::MemDataset floorRows;
            for (int round = 0; round < kRounds; ++round) {
                Stopwatch timer;
                timer.start();
                run.execute(filter);
                report.keepLeast(timer);
                timer.start();
                data.openLegend(filter);
                legend.keepLeast(timer);
                rows = data.cds_Relatorio().recordCount();

                if (round == 0) {
                    writeFlatTable(path, data.cds_Relatorio());
                    QStringList names;
                    for (const auto& c : shipping::reportColumns())
                        names << QString(c.name);
                    flat.setText(QStringLiteral("SELECT %1 FROM BENCH_FLAT").arg(names.join(QStringLiteral(", "))));
                    for (const auto& c : shipping::reportColumns())
                        floorRows.setFieldType(QString(c.name), c.type);
                }
                timer.start();
                floorRows.open(flat);
                floor.keepLeast(timer);
            }

            // The same rows with the slaughter and loading filters on, as the window runs by
            // default, over dates that hold every row: what the filters' clauses cost.
            shipping::ShippingQuartersFilter filtered = filter;
            filtered.slaughterDateFilter = filtered.loadingDateFilter = true;
            filtered.slaughterFrom = QDate(2000, 1, 1);
            filtered.slaughterTo = QDate(2099, 12, 31);
            filtered.loadingFrom = filtered.slaughterFrom.startOfDay();
            filtered.loadingTo = filtered.slaughterTo.endOfDay();
            Timing withFilters;
            for (int round = 0; round < kRounds; ++round) {
                Stopwatch timer;
                timer.start();
                run.execute(filtered);
                withFilters.keepLeast(timer);
            }
            const int filteredRows = data.cds_Relatorio().recordCount();

            std::printf("%6d quarters, line %.0f: %6d report rows %.3f s (CPU %.3f s), %d legend rows "
                        "%.3f s (CPU %.3f s); floor, %d rows of one table: %.3f s (CPU %.3f s); "
                        "report / floor on CPU: %.2f; with the date filters on, %d rows %.3f s (CPU %.3f s)\n",
                        quarters, filter.productionLine, rows, report.wall, report.cpu,
                        data.cdsLegenda().recordCount(), legend.wall, legend.cpu, floorRows.recordCount(),
                        floor.wall, floor.cpu, floor.cpu > 0 ? report.cpu / floor.cpu : 0.0, filteredRows,
                        withFilters.wall, withFilters.cpu);
            std::fflush(stdout);
        }
        connection.close();
    }
    return 0;
}
