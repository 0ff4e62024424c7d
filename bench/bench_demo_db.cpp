// Demo database generation: wall time for 10,000 and 100,000 shipped quarters, the cost per
// quarter, the CPU time (wall time suffers when the machine is shared) and how it scales (a ratio near 10 means linear; generation must stay in seconds).
#include "hostdb/demo_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot create a scratch folder\n");
        return 1;
    }
    double previous = 0;
    for (int quarters : {10000, 100000}) {
        r14::hostdb::DemoOptions options;
        options.quarters = quarters;
        const QString path = dir.filePath(QStringLiteral("demo-%1.db").arg(quarters));
        QElapsedTimer timer;
        timer.start();
        const std::clock_t cpuStart = std::clock();
        const r14::hostdb::DemoSummary summary = r14::hostdb::createDemoDatabase(path, options);
        const double seconds = timer.nsecsElapsed() / 1e9;
        const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        std::printf("%7d quarters: %6.2f s wall, %6.2f s CPU, %5.1f us per quarter, %lld carcasses, %lld orders, %.1f MB\n",
                    quarters, seconds, cpu, seconds * 1e6 / quarters, static_cast<long long>(summary.carcasses),
                    static_cast<long long>(summary.orders), QFileInfo(path).size() / 1e6);
        if (previous > 0)
            std::printf("time ratio 100,000 / 10,000: %.2f (10 = linear)\n", seconds / previous);
        previous = seconds;
    }
    return 0;
}
