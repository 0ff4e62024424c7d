/*
 * Writes a file whole through POSIX calls: the new file is created, filled and synced through its
 * descriptor, closed, and then renamed over the target. The order matters, because a rename before
 * the sync could leave the target's name on incomplete data after a crash.
 */
#include "platform/os/file_replacement.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace r14::os {

namespace {

bool statOf(const QString& path, struct stat& st)
{
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

FileKind fileKindOf(const QString& path)
{
    struct stat st{};
    if (!statOf(path, st))
        return FileKind::Missing;
    return S_ISREG(st.st_mode) ? FileKind::Regular : FileKind::Other;
}

int createNewFile(const QString& path, const QString& replaced, int& error)
{
    struct stat existing{};
    const bool replaces = !replaced.isEmpty() && statOf(replaced, existing);
    // O_EXCL makes any existing name fail with EEXIST, even a link to nothing. The umask narrows
    // the mode given here, so 0666 under umask 022 becomes 0644; fchmod below is not subject to it
    // and can set the old file's exact bits.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          replaces ? 0600 : 0666);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    if (replaces)
        ::fchmod(fd, existing.st_mode & 07777); // as QSaveFile does: best effort
    error = 0;
    return fd;
}

bool syncToDisk(int fd, int& error)
{
    const bool synced = ::fsync(fd) == 0;
    error = synced ? 0 : errno;
    return synced;
}

bool closeFile(int fd, int& error)
{
    const bool closed = ::close(fd) == 0;
    error = closed ? 0 : errno;
    return closed;
}

bool replaceFile(const QString& temporary, const QString& target, int& error)
{
    // rename is atomic but works only within one file system (EXDEV otherwise), so the temporary
    // file belongs beside the target.
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        error = errno;
        return false;
    }
    error = 0;
    // The rename itself is durable once the folder is synced; a file system that cannot sync
    // a folder has renamed all the same.
    const int folder = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void removeFile(const QString& path)
{
    ::unlink(QFile::encodeName(path).constData());
}

} // namespace r14::os
