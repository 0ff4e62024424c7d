#pragma once
// The system's part of writing a file whole or not at all (files/replacing_file.h): creating
// the temporary file beside the target, putting it on the disk and in the target's place.
//
// Descriptors are the C library's (write them with descriptor_io.h). Failures give the C
// library's error number (errno), which files::FileError words.

#include <QString>

namespace r14::os {

enum class FileKind
{
    Missing, // nothing there, or a link to nothing
    Regular,
    Other // a folder, a device, a FIFO, a socket
};

// What `path` leads to now (a link is followed).
FileKind fileKindOf(const QString& path);

// Creates the file `path`, which must not exist yet (else EEXIST), for writing. With a
// `replaced` file, the new one gets the rights of `replaced`; until it has them (POSIX sets
// them right after creating it, Windows creates it with them) it is readable and writable by
// its owner only, so that no one whom the old file kept out can open the new one in between.
// Without, it gets the rights a new file gets in its folder. -1 on a failure.
int createNewFile(const QString& path, const QString& replaced, int& error);

// Puts what was written to `fd` on the disk.
bool syncToDisk(int fd, int& error);

// Closes `fd`; a failure may mean data that never reached the file.
bool closeFile(int fd, int& error);

// Puts `temporary` in the place of `target` in one step, durably, whether `target` exists or
// not. On a failure `target` is as it was.
bool replaceFile(const QString& temporary, const QString& target, int& error);

// Removes the file `path` (a temporary file given up); quiet when it is gone already.
void removeFile(const QString& path);

} // namespace r14::os
