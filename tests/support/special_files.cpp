/*
 * Each platform gets its own set of the three helpers, so the same tests compile on both and ask
 * at run time what exists.
 */
#include "support/special_files.h"

#include <QFile>
#include <QtGlobal>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace r14::test {

#ifndef Q_OS_WIN

bool makeFifo(const QString& path)
{
    // An existing file at `path` makes mkfifo fail, which also gives false.
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

QStringList deviceFiles()
{
    return {QStringLiteral("/dev/full"), QStringLiteral("/dev/null")};
}

QString notAFolderReason()
{
    return QStringLiteral("Not a directory");
}

#else

bool makeFifo(const QString&)
{
    return false;
}

QStringList deviceFiles()
{
    return {};
}

QString notAFolderReason()
{
    return QStringLiteral("No such file or directory");
}

#endif

} // namespace r14::test
