#pragma once
// Whether an open stream and a named file are one file.

#include <QString>

namespace r14::os {

// True when the process's standard output is the existing file `path` (the same device and
// inode: `>> path`, `1<> path`, or a link to it).
bool standardOutputIs(const QString& path);

} // namespace r14::os
