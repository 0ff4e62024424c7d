#pragma once
// An output file that is written whole or not at all: the bytes go to a temporary file in the
// target's folder, which replaces the target only when every write, the flush to the disk
// and the rename have succeeded. On any failure (a full disk, a file-size limit, an exception
// of the producer) the temporary file is removed and an earlier file keeps its content.
//
// A target that exists and is not a regular file (a device, a FIFO, a folder) is refused
// before anything is created. A link is followed: the file it names is replaced, the link
// stays. The new file gets the permissions of the file it replaces, else the usual ones of a
// new file (0666 less the umask).
//
// The temporary file has a short name of its own (".r14-" and a digest of the target's name,
// then a random part: a target of the longest name the folder allows still gets one), is
// locked by its writer while it is written and is removed when the program is interrupted
// (SIGINT, SIGTERM, SIGHUP: os/interrupt_cleanup.h). A writer killed outright (SIGKILL, a
// power cut) leaves it behind: the next write to the same target removes those abandoned
// (ours by their name, older than the new writer, no writer holding them).
//
// For a writer that opens the file by its name (SQLite), temporaryPath() names the temporary
// file; close it before commit().
//
//     ReplacingFile file(QStringLiteral("rows.csv"));   // throws FileError
//     file.device().write(...);                         // or file.writer().writeAll(...)
//     file.commit();                                    // throws FileError with the reason

#include "platform/files/descriptor_writer.h"

#include <QString>

#include <memory>

namespace r14::os {
class RemovedOnInterrupt;
}

namespace r14::files {

// Why `target` cannot be written as an output file (it exists and is not a regular file), or
// an empty text when it can.
QString refusedOutputTarget(const QString& target);

// True when both names lead to the same existing file: the same device and inode, through
// links (symbolic or hard) too.
bool isSameFile(const QString& first, const QString& second);

class ReplacingFile
{
public:
    // Creates the temporary file; throws FileError for a refused target or a folder that
    // cannot take a new file.
    explicit ReplacingFile(const QString& target);
    // Removes the temporary file unless commit() succeeded.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    QIODevice& device() { return *m_writer; }
    DescriptorWriter& writer() { return *m_writer; }
    QString temporaryPath() const { return m_temporary; }

    // Writes what is buffered, flushes the file to the disk and renames it over the target.
    // Throws FileError with the system's reason; the target is then as it was.
    void commit();

private:
    [[noreturn]] void fail(int errnoValue) const;

    QString m_target;      // as given, for messages
    QString m_final;       // the file that is replaced (links resolved)
    QString m_temporary;
    int m_fd = -1;
    std::unique_ptr<r14::os::RemovedOnInterrupt> m_removedOnInterrupt;
    std::unique_ptr<DescriptorWriter> m_writer;
    bool m_committed = false;
};

} // namespace r14::files
