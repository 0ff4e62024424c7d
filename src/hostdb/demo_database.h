#pragma once
// The deterministic demo host database: a meat-packing plant with two companies whose data
// goes through every path of the shipping-quarters report (quarter groups 1-3, a family of
// group 0 and one without a group, sides A and B, received quarters with their own SIF,
// several production lines, destinations with and without SIGLA, chambers and storage
// addresses, animal documents and ear tags, orders with zero to two invoices and with or
// without a packing list, loading times over a month boundary, ...).
//
// The same seed and size give the same file content, byte for byte. Recipe:
//     DemoOptions options;
//     options.quarters = 20000;
//     const DemoSummary summary = createDemoDatabase("demo.db", options);
//     std::cout << qPrintable(summary.describe());

#include <QList>
#include <QString>

#include <cstdint>

struct sqlite3;

namespace r14::hostdb {

// Demo values only: a real deployment never uses these.
inline constexpr char kDemoUser[] = "DEMO";
inline constexpr char kDemoPassword[] = "demo";
inline constexpr char kDemoRolePassword[] = "R14DEMOROLEPASSWORD0000000000";

struct DemoOptions
{
    int quarters = 1000;            // shipped (loaded) quarters
    std::uint64_t seed = 1;
    char configWeight = 'S';        // QORVA.CONFIG_QORVA.GERAR_ESTOQUE_ABATE ('P' or 'S')
    bool overwrite = false;         // replace an existing file
};

struct DemoSummary
{
    struct Company { int code = 0; QString name; int sif = 0; qint64 loadedQuarters = 0; };
    struct Line { int id = 0; int company = 0; QString description; bool active = false; QString processType; };
    struct Group { QString label; qint64 loadedQuarters = 0; };

    QString path;
    DemoOptions options;
    QList<Company> companies;
    QList<Line> lines;
    QList<Group> groups;            // loaded quarters by the quarter group of their family
    qint64 carcasses = 0;
    qint64 loadedQuarters = 0;
    qint64 receivedQuarters = 0;
    qint64 orders = 0;
    qint64 ordersWithPackingList = 0;
    qint64 invoices = 0;

    // A human-readable account for the command line (no passwords).
    QString describe() const;
};

// Creates the file with the host schema and demo data. Refuses an existing file unless
// options.overwrite. The database is built beside `path` and renamed over it when complete,
// so a failure leaves no new file behind and an existing one as it was. Throws
// r14::files::FileError with the system's reason when the file cannot be written (a target
// that is no regular file, a full disk), HostDbError for anything else.
DemoSummary createDemoDatabase(const QString& path, const DemoOptions& options);

// Fills an empty database that already has the host schema (one transaction).
void generateDemoData(sqlite3* db, const DemoOptions& options);

// Reads the figures of the summary back from a host database.
DemoSummary summarizeHostDatabase(sqlite3* db);

} // namespace r14::hostdb
