#include "platform/os/file_identity.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace r14::os {

bool standardOutputIs(const QString& path)
{
    struct stat out
    {
    };
    struct stat file
    {
    };
    return ::fstat(STDOUT_FILENO, &out) == 0
        && ::stat(QFile::encodeName(path).constData(), &file) == 0 && out.st_dev == file.st_dev
        && out.st_ino == file.st_ino;
}

} // namespace r14::os
