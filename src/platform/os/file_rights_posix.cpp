/*
 * Opens files and reports who may reach them. An OpenFile owns one descriptor, or -1 after a
 * failed open, and its rights() asks about that descriptor, so the answer holds for the file
 * actually read or written even if the name is moved meanwhile. rightsOf() goes by name instead.
 */
#include "platform/os/file_rights.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace r14::os {

namespace {

FileRights rightsFrom(const struct stat& st)
{
    FileRights r;
    r.regular = S_ISREG(st.st_mode);
    r.folder = S_ISDIR(st.st_mode);
    r.ownedByUser = st.st_uid == ::geteuid();
    r.ownedBySystem = st.st_uid == 0;
    r.othersMayRead = (st.st_mode & (S_IRGRP | S_IROTH)) != 0;
    r.othersMayWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    // The sticky bit, as on /tmp with mode 1777: write access to the folder alone does not allow
    // removing another user's entries.
    r.entriesKeptByOwner = (st.st_mode & S_ISVTX) != 0;
    return r;
}

int openRetried(const QByteArray& name, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(name.constData(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

OpenFile openForReading(const QByteArray& name, int& error)
{
    const int fd = openRetried(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    error = fd < 0 ? errno : 0;
    return OpenFile(fd);
}

OpenFile openForAppending(const QByteArray& name, int& error)
{
    const int fd = openRetried(
        name, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
        S_IRUSR | S_IWUSR);
    error = fd < 0 ? errno : 0;
    return OpenFile(fd);
}

std::optional<FileRights> rightsOf(const QByteArray& name, int& error)
{
    struct stat st
    {
    };
    if (::stat(name.constData(), &st) != 0) {
        error = errno;
        return std::nullopt;
    }
    error = 0;
    return rightsFrom(st);
}

QByteArray realPathOf(const QByteArray& name)
{
    const std::unique_ptr<char, decltype(&::free)> real(::realpath(name.constData(), nullptr),
                                                        &::free);
    return real ? QByteArray(real.get()) : QByteArray();
}

void OpenFile::close()
{
    // The handle becomes -1 before the descriptor is closed, so a repeated close() or the
    // destructor cannot close a number that has been reused since.
    if (m_handle >= 0)
        ::close(std::exchange(m_handle, -1));
}

std::optional<FileRights> OpenFile::rights(int& error) const
{
    struct stat st
    {
    };
    if (::fstat(m_handle, &st) != 0) {
        error = errno;
        return std::nullopt;
    }
    error = 0;
    return rightsFrom(st);
}

bool OpenFile::write(QByteArrayView bytes, int& error)
{
    ssize_t written;
    do {
        // Repeated only when a signal came before any byte was written; a short write is not
        // continued, since another process's entry could land in between.
        written = ::write(m_handle, bytes.data(), size_t(bytes.size()));
    } while (written < 0 && errno == EINTR);
    error = written < 0 ? errno : 0;
    return written == bytes.size();
}

bool OpenFile::readUpTo(qint64 limit, QByteArray& bytes, bool& whole, int& error)
{
    bytes.clear();
    whole = false;
    char chunk[4096];
    // One byte past the limit tells a file that ends there from one that goes on.
    while (bytes.size() <= limit) {
        // With limit 10, a 12-byte file is asked for 11 bytes; getting 11 ends the loop with
        // `whole` false, and the extra byte is cut off. A 10-byte file gives 10, then a read of 1
        // returns 0 and sets `whole`.
        const size_t want = size_t(qMin<qint64>(qint64(sizeof chunk), limit + 1 - bytes.size()));
        const ssize_t n = ::read(m_handle, chunk, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            return false;
        }
        if (n == 0) {
            whole = true;
            break;
        }
        bytes.append(chunk, n);
    }
    if (bytes.size() > limit)
        bytes.truncate(limit);
    error = 0;
    return true;
}

} // namespace r14::os
