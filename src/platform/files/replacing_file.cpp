#include "platform/files/replacing_file.h"

#include "platform/files/file_error.h"
#include "platform/os/interrupt_cleanup.h"
#include "platform/os/writer_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace r14::files {

namespace {

bool statOf(const QString& path, struct stat& st)
{
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

// A name that no other writer in the folder picks by chance.
QString randomSuffix()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 10; ++i)
        suffix += QLatin1Char(kLetters[QRandomGenerator::system()->bounded(int(sizeof kLetters) - 1)]);
    return suffix;
}

// The start of the temporary names of one target: short whatever the target's name, and the
// same for every writer of that target, so that each finds what killed writers left.
QString temporaryPrefix(const QString& fileName)
{
    const QByteArray digest =
        QCryptographicHash::hash(fileName.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral(".r14-") + QString::fromLatin1(digest.toHex().left(12))
        + QLatin1Char('-');
}

const QString kTemporarySuffix = QStringLiteral(".tmp");

void removeAbandonedTemporaries(const QString& folder, const QString& prefix)
{
    const QStringList names = QDir(folder).entryList({prefix + QLatin1Char('*') + kTemporarySuffix},
                                                     QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        r14::os::removeIfAbandoned(folder + QLatin1Char('/') + name);
}

} // namespace

QString refusedOutputTarget(const QString& target)
{
    struct stat st{};
    // A missing target (or a link to nothing) is made anew.
    if (!statOf(target, st) || S_ISREG(st.st_mode))
        return {};
    return FileError::notRegularFile(target).message();
}

bool isSameFile(const QString& first, const QString& second)
{
    struct stat a{};
    struct stat b{};
    return statOf(first, a) && statOf(second, b) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

ReplacingFile::ReplacingFile(const QString& target)
    : m_target(target)
{
    if (!refusedOutputTarget(target).isEmpty())
        throw FileError::notRegularFile(target);
    const QFileInfo info(target);
    m_final = info.isSymLink() && info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();

    struct stat existing{};
    const bool replaces = statOf(m_final, existing);
    // A file that replaces another stays private until it has the other's permissions, so
    // no one the old file kept out can open the new one in between.
    const mode_t mode = replaces ? 0600 : 0666;
    const QFileInfo finalInfo(m_final);
    const QString folder = finalInfo.absolutePath();
    const QString prefix = temporaryPrefix(finalInfo.fileName());
    removeAbandonedTemporaries(folder, prefix);
    const QString stem = folder + QLatin1Char('/') + prefix;
    for (int attempt = 0; m_fd < 0 && attempt < 100; ++attempt) {
        m_temporary = stem + randomSuffix() + kTemporarySuffix;
        m_fd = ::open(QFile::encodeName(m_temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                      mode);
        if (m_fd < 0 && errno != EEXIST)
            fail(errno);
    }
    if (m_fd < 0)
        fail(EEXIST);
    m_removedOnInterrupt = std::make_unique<r14::os::RemovedOnInterrupt>(m_temporary);
    r14::os::holdWriterLock(m_fd);
    if (replaces)
        ::fchmod(m_fd, existing.st_mode & 07777); // as QSaveFile does: best effort
    try {
        m_writer = std::make_unique<DescriptorWriter>(m_fd, target);
    } catch (...) {
        ::close(m_fd);
        ::unlink(QFile::encodeName(m_temporary).constData());
        throw;
    }
}

ReplacingFile::~ReplacingFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_committed && !m_temporary.isEmpty())
        ::unlink(QFile::encodeName(m_temporary).constData());
}

void ReplacingFile::commit()
{
    m_writer->finish();
    // The data must be on the disk before the name points at it, or a crash right after the
    // rename could leave an empty file where a good one stood.
    if (::fsync(m_fd) != 0)
        fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        fail(errno);
    if (::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_final).constData()) != 0)
        fail(errno);
    m_committed = true;
    m_removedOnInterrupt->release();
    // The rename itself is durable once the folder is synced; a file system that cannot sync
    // a folder has renamed all the same.
    const int folder = ::open(QFile::encodeName(QFileInfo(m_final).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void ReplacingFile::fail(int errnoValue) const
{
    throw FileError::ofErrno(m_target, errnoValue);
}

} // namespace r14::files
