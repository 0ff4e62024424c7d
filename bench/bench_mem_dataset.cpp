// Loading a large result into MemDataset: memory held and load time, against a bare scan of
// the same rows through Qt's SQLite driver. Prints figures and ratios of one run.
//
//   bench_mem_dataset [rows]     (default 100000 rows x 32 columns)

#include "platform/db/connection.h"
#include "platform/db/mem_dataset.h"
#include "platform/db/query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdio>

using namespace r14::db;

namespace {

// Takes the VmRSS line of Linux's process status, a figure in kB: "VmRSS: 204800 kB" loses its
// label and unit and gives 200.0. Where that file cannot be opened or has no such line the result
// is 0, so the memory printed at the end then reads 0 as well.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// 32 columns shaped like the report's: codes, weights, dates and repeated texts.
void createData(const QString& path, int rows)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_fill"));
    db.setDatabaseName(path);
    db.open();
    QStringList cols;
    for (int c = 0; c < 32; ++c) {
        // The remainder of the column number picks the type, so each of the four types gets 8 of
        // the 32 columns; the switch in the insert loop must keep the same order.
        const char* type = c % 4 == 0 ? "NUMBER(10)" : c % 4 == 1 ? "NUMBER(12,3)" : c % 4 == 2 ? "VARCHAR2(40)" : "DATE";
        cols << QStringLiteral("C%1 %2").arg(c).arg(QLatin1String(type));
    }
    QSqlQuery q(db);
    // The quotes make the dot part of one table name; without them SQLite would look for an
    // attached database called QORVA_PCP.
    q.exec(QStringLiteral("CREATE TABLE \"QORVA_PCP.BENCH\" (%1)").arg(cols.join(u',')));
    // One transaction around the whole load; otherwise SQLite would commit every INSERT by itself.
    db.transaction();
    QStringList marks;
    for (int c = 0; c < 32; ++c)
        marks << QStringLiteral("?");
    q.prepare(QStringLiteral("INSERT INTO \"QORVA_PCP.BENCH\" VALUES (%1)").arg(marks.join(u',')));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 32; ++c) {
            switch (c % 4) {
            case 0: q.addBindValue(r * 32 + c); break;
            case 1: q.addBindValue(r * 0.125 + c); break;
            // Only 50 different texts occur, so the same strings come back again and again down a
            // column.
            case 2: q.addBindValue(QStringLiteral("Descrição %1").arg((r + c) % 50)); break;
            // The day stays within 01 to 28: row 30 gives 1 + 30 % 28 = 3, written as "03".
            default: q.addBindValue(QStringLiteral("2026-12-%1 10:20:30").arg(1 + r % 28, 2, 10, QLatin1Char('0'))); break;
            }
        }
        q.exec();
    }
    db.commit();
    q.finish();
    db.close();
    // The handle has to let go of the connection first, because Qt warns about removing one that
    // is still in use.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench_fill"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    createData(path, rows);

    Connection conn;
    conn.setDriverId(QStringLiteral("SQLite"));
    conn.params().setValue(QStringLiteral("Database"), path);
    conn.open();

    QElapsedTimer timer;
    timer.start();
    {
        QSqlQuery raw(conn.database());
        // Has to be set before exec(); it spares the driver from caching rows for backward moves,
        // which keeps the scan bare.
        raw.setForwardOnly(true);
        raw.exec(QStringLiteral("SELECT * FROM \"QORVA_PCP.BENCH\""));
        qint64 cells = 0;
        while (raw.next()) {
            for (int c = 0; c < 32; ++c)
                cells += raw.value(c).isNull() ? 0 : 1;
        }
        std::printf("bare driver scan:   %lld cells\n", static_cast<long long>(cells));
    }
    // The raw query went out of scope with its block, so its statement is not open during the load
    // that follows.
    const qint64 rawMs = timer.restart();

    // Measured after the bare scan, so that memory the scan left resident is not charged to the
    // dataset.
    const double before = residentMb();
    MemDataset ds;
    Query q(conn);
    q.setText(QStringLiteral("SELECT * FROM QORVA_PCP.BENCH"));
    timer.restart();
    ds.open(q);
    const qint64 loadMs = timer.restart();
    const double held = residentMb() - before;

    double sum = 0;
    for (int r = 0; r < ds.recordCount(); ++r) {
        for (int c = 0; c < ds.fieldCount(); ++c) {
            const QVariant& v = ds.value(r, c);
            // The type check is what makes the direct pointer read valid. Cells of other types are
            // visited but not summed, and printing the sum keeps the loop from being optimized
            // away.
            if (v.typeId() == QMetaType::Double)
                sum += *static_cast<const double*>(v.constData());
        }
    }
    const qint64 scanMs = timer.elapsed();

    std::printf("rows x columns:     %d x %d\n", ds.recordCount(), ds.fieldCount());
    std::printf("bare driver scan:   %lld ms\n", static_cast<long long>(rawMs));
    std::printf("MemDataset load:    %lld ms (%.2f x the bare scan)\n", static_cast<long long>(loadMs),
                rawMs > 0 ? double(loadMs) / double(rawMs) : 0.0);
    std::printf("full cell scan:     %lld ms (checksum %.1f)\n", static_cast<long long>(scanMs), sum);
    // Bytes a cell are the resident growth over rows times columns: 100 MB for 100,000 x 32 cells
    // is about 32.8 bytes.
    std::printf("memory held:        %.1f MB (%.1f bytes a cell)\n", held,
                held * 1024 * 1024 / (double(ds.recordCount()) * ds.fieldCount()));
    return 0;
}
