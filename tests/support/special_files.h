#pragma once
// Targets that are no regular file, for the tests that a writer refuses them. POSIX has FIFOs
// and devices that anyone may name; Windows has neither in its file system, so there only
// the folder cases of those tests run.

#include <QString>
#include <QStringList>

namespace r14::test {

// Makes a FIFO at `path`; false where the system has none.
bool makeFifo(const QString& path);

// Devices a file name reaches (e.g. /dev/null); none on Windows.
QStringList deviceFiles();

// The system's reason when a path goes on through a file as if it were a folder: POSIX says
// "Not a directory"; Windows finds no such path.
QString notAFolderReason();

} // namespace r14::test
