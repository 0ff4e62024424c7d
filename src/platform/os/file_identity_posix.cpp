/*
 * Tells whether two files are one by comparing device and inode number together, since an inode
 * number is unique only within its device. stat follows symbolic links and hard links share an
 * inode; a failed lookup gives false.
 */
#include "platform/os/file_identity.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace r14::os {

namespace {

bool statOf(const QString& path, struct stat& st)
{
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

bool standardOutputIs(const QString& path)
{
    struct stat out
    {
    };
    struct stat file
    {
    };
    return ::fstat(STDOUT_FILENO, &out) == 0 && statOf(path, file) && out.st_dev == file.st_dev
        && out.st_ino == file.st_ino;
}

bool isSameFile(const QString& first, const QString& second)
{
    struct stat a
    {
    };
    struct stat b
    {
    };
    return statOf(first, a) && statOf(second, b) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace r14::os
