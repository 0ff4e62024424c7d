#pragma once
// Whether an open stream and a named file, or two names, are one file.

#include <QString>

namespace r14::os {

// True when the process's standard output is the existing file `path` (the same device and
// inode, or volume and file index on Windows: `>> path`, `1<> path`, or a link to it).
bool standardOutputIs(const QString& path);

// True when both names lead to the same existing file, through links (symbolic or hard) too.
bool isSameFile(const QString& first, const QString& second);

} // namespace r14::os
