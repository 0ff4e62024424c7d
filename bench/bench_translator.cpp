// Translating the library's SQL for the embedded database: time against the statement's size
// for concatenations nested in parentheses, (x || (x || (...))), and for flat chains,
// x || x || ..., at three sizes each doubling the last. Linear work shows ratios near 2.
//
//   bench_translator [depth]     (default 1000: nested depths 1000, 2000, 4000; flat chains
//                                 ten times as long)

#include "platform/db/oracle_translator.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace r14::db;

namespace {

QString nested(int depth)
{
    QString sql = QStringLiteral("SELECT ");
    for (int k = 0; k < depth; ++k)
        sql += QStringLiteral("(C%1 || ").arg(k % 10);
    sql += QStringLiteral("'end'");
    sql += QString(depth, u')');
    return sql + QStringLiteral(" FROM DUAL");
}

QString flat(int length)
{
    QString sql = QStringLiteral("SELECT C0");
    for (int k = 1; k < length; ++k)
        sql += QStringLiteral(" || C%1").arg(k % 10);
    return sql + QStringLiteral(" FROM DUAL");
}

// Best of three runs, in milliseconds.
double translateMs(const QString& sql)
{
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QString out = translateOracleToSqlite(sql, QStringLiteral("bench"));
        best = std::min(best, timer.nsecsElapsed() / 1e6);
        if (out.isEmpty())
            std::printf("empty translation\n");
    }
    return best;
}

void series(const char* name, QString (*make)(int), int first)
{
    double previous = 0;
    for (int size = first; size <= first * 4; size *= 2) {
        const QString sql = make(size);
        const double ms = translateMs(sql);
        std::printf("%-7s %7d operands  %8d chars  %9.2f ms", name, size, int(sql.size()), ms);
        if (previous > 0)
            std::printf("   x%.2f the half size", ms / previous);
        std::printf("\n");
        previous = ms;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int depth = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    series("nested", nested, depth);
    series("flat", flat, depth * 10);
    return 0;
}
