#include "platform/files/replacing_file.h"

#include "platform/files/file_error.h"
#include "platform/os/file_identity.h"
#include "platform/os/file_replacement.h"
#include "platform/os/interrupt_cleanup.h"
#include "platform/os/writer_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

namespace r14::files {

namespace {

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
    // A missing target (or a link to nothing) is made anew.
    if (r14::os::fileKindOf(target) != r14::os::FileKind::Other)
        return {};
    return FileError::notRegularFile(target).message();
}

bool isSameFile(const QString& first, const QString& second)
{
    return r14::os::isSameFile(first, second);
}

ReplacingFile::ReplacingFile(const QString& target)
    : m_target(target)
{
    if (!refusedOutputTarget(target).isEmpty())
        throw FileError::notRegularFile(target);
    const QFileInfo info(target);
    // A link, not a Windows shortcut (.lnk), which is a file of its own.
    m_final = info.isSymbolicLink() && info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();

    const bool replaces = r14::os::fileKindOf(m_final) != r14::os::FileKind::Missing;
    const QFileInfo finalInfo(m_final);
    const QString folder = finalInfo.absolutePath();
    const QString prefix = temporaryPrefix(finalInfo.fileName());
    removeAbandonedTemporaries(folder, prefix);
    const QString stem = folder + QLatin1Char('/') + prefix;
    int error = 0;
    for (int attempt = 0; m_fd < 0 && attempt < 100; ++attempt) {
        m_temporary = stem + randomSuffix() + kTemporarySuffix;
        // Known to the interrupt clean-up before it exists, or a signal right after the create
        // leaves it behind. A name found taken is dropped at once; a signal in that instant
        // would remove another writer's temporary, which ten random letters make no real risk.
        m_removedOnInterrupt = std::make_unique<r14::os::RemovedOnInterrupt>(m_temporary);
        m_fd = r14::os::createNewFile(m_temporary, replaces ? m_final : QString(), error);
        if (m_fd < 0)
            m_removedOnInterrupt.reset();
        if (m_fd < 0 && error != EEXIST)
            fail(error);
    }
    if (m_fd < 0)
        fail(EEXIST);
    r14::os::holdWriterLock(m_fd);
    try {
        m_writer = std::make_unique<DescriptorWriter>(m_fd, target);
    } catch (...) {
        r14::os::closeFile(m_fd, error);
        r14::os::removeFile(m_temporary);
        throw;
    }
}

ReplacingFile::~ReplacingFile()
{
    int error = 0;
    if (m_fd >= 0)
        r14::os::closeFile(m_fd, error);
    if (!m_committed && !m_temporary.isEmpty())
        r14::os::removeFile(m_temporary);
}

void ReplacingFile::commit()
{
    m_writer->finish();
    // The data must be on the disk before the name points at it, or a crash right after the
    // rename could leave an empty file where a good one stood.
    int error = 0;
    if (!r14::os::syncToDisk(m_fd, error))
        fail(error);
    const int fd = m_fd;
    m_fd = -1;
    if (!r14::os::closeFile(fd, error))
        fail(error);
    if (!r14::os::replaceFile(m_temporary, m_final, error))
        fail(error);
    m_committed = true;
    m_removedOnInterrupt->release();
}

void ReplacingFile::fail(int errnoValue) const
{
    throw FileError::ofErrno(m_target, errnoValue);
}

} // namespace r14::files
