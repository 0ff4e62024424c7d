#pragma once
// The start of a small input file that someone names (a settings file, a password file): only a
// regular file is read, a FIFO is not waited for and a device such as /dev/zero is refused,
// and no more than a given number of bytes of it, so that a wrong name neither hangs the
// program nor fills its memory.
//
//     const FileStart start = readFileStart(path, 64 * 1024, path);   // throws FileError
//     if (!start.whole) ...refuse a file that goes on past the limit

#include <QByteArray>
#include <QString>

namespace r14::files {

struct FileStart
{
    QByteArray bytes;   // at most the limit
    bool whole = false; // the file ended within the limit
};

// `name` is how messages call the file ("the password file a.txt"). Throws
// FileError("cannot read NAME: REASON") for a file that cannot be opened or read, or that is
// not a regular file.
FileStart readFileStart(const QString& path, qint64 limit, const QString& name);

} // namespace r14::files
