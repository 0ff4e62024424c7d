// Reading the dates a result stores as text: our reader of the storage shape against Qt's ISO
// parser, over distinct date-times 37 s apart (so the per-hour offset cache is used as in a
// real result). Prints the figures of one run; not a test.
//
//   bench_storage_dates [count]     (default 200000)

#include "platform/db/oracle_format.h"

#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 200000;
    QStringList texts;
    texts.reserve(count);
    const QDateTime first(QDate(2026, 1, 1), QTime(6, 0));
    for (int i = 0; i < count; ++i)
        texts << first.addSecs(qint64(i) * 37).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

    qint64 check = 0;
    QElapsedTimer timer;
    timer.start();
    for (const QString& text : texts)
        check += r14::db::parseStorageDate(text).toSecsSinceEpoch();
    const double ours = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    for (const QString& text : texts)
        check -= QDateTime::fromString(text, Qt::ISODate).toSecsSinceEpoch();
    const double qt = double(timer.nsecsElapsed()) / 1e6;

    std::printf("%d dates: parseStorageDate %.0f ms, QDateTime::fromString(ISODate) %.0f ms (%.1f x)%s\n",
                count, ours, qt, qt / ours, check == 0 ? "" : "  RESULTS DIFFER");
    return check == 0 ? 0 : 1;
}
