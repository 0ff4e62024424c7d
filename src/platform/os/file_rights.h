#pragma once
// Opening the files that hold or receive secrets (the deployment settings, a settings or
// password file, the statement trace) and asking who may reach them: how a file is opened
// without waiting on a FIFO or following a planted link, and what its owner and rights are,
// differ between systems.
//
// Names are the system's bytes (QFile::encodeName of a text), never decoded here. Failures
// give the system's error number (errno), which files::systemReason() words.
//
//     int error = 0;
//     r14::os::OpenFile file = r14::os::openForReading(name, error);
//     const std::optional<r14::os::FileRights> rights = file.rights(error);
//     if (rights && rights->regular && !rights->othersMayRead) ...file.readUpTo(limit, ...)

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace r14::os {

// Who may reach a file or a folder, as far as the library's checks ask.
struct FileRights
{
    bool regular = false; // a plain file: not a FIFO, a device, a socket or a folder
    bool folder = false;
    bool ownedByUser = false;        // owned by the user the process runs as
    bool ownedBySystem = false;      // owned by the system's administrator
    bool othersMayRead = false;      // its group or everyone may read it
    bool othersMayWrite = false;     // its group or everyone may write it
    bool entriesKeptByOwner = false; // a folder whose entries only their owner may remove or rename
};

class OpenFile;

// Opens an existing file for reading. A FIFO or a terminal does not make it wait: the caller's
// look at rights() then refuses it.
OpenFile openForReading(const QByteArray& name, int& error);

// Opens a file for appending, creating a missing one readable and writable by its owner only.
// A symbolic link as the last part of the name is refused (ELOOP), and a FIFO that no one reads
// fails at once (ENXIO) instead of waiting for a reader.
OpenFile openForAppending(const QByteArray& name, int& error);

// The rights of what `name` names now (a link is followed); nullopt when it cannot be looked at.
std::optional<FileRights> rightsOf(const QByteArray& name, int& error);

// The real, absolute name of the file `name` leads to (links resolved); empty when it cannot
// be resolved.
QByteArray realPathOf(const QByteArray& name);

// An open file, closed on every way out.
class OpenFile
{
public:
    OpenFile() = default;
    ~OpenFile();
    OpenFile(OpenFile&& other) noexcept;
    OpenFile& operator=(OpenFile&& other) noexcept;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool isOpen() const { return m_handle >= 0; }
    void close();

    // The rights of the file that is open, whatever its name leads to by now.
    std::optional<FileRights> rights(int& error) const;

    // Writes `bytes` in one call, so that an entry appended by one process never mixes with
    // another's. False on a failure (`error`) or a short write (`error` 0).
    bool write(QByteArrayView bytes, int& error);

    // Reads on from where the file stands, at most `limit` bytes into `bytes`; `whole` tells
    // whether the file ended within them. False when a read fails.
    bool readUpTo(qint64 limit, QByteArray& bytes, bool& whole, int& error);

private:
    friend OpenFile openForReading(const QByteArray& name, int& error);
    friend OpenFile openForAppending(const QByteArray& name, int& error);
    explicit OpenFile(int handle)
        : m_handle(handle)
    {
    }

    int m_handle = -1;
};

} // namespace r14::os
