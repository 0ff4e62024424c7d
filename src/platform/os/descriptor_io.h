#pragma once
// Writing to an open file descriptor (standard output, a file opened by the C library): the
// POSIX write(2), and the C runtime's _write on Windows, whose descriptors stand for handles.

#include <QtGlobal>

namespace r14::os {

// One write of at most `size` bytes of `data` to `fd`: the count written (which may be short),
// or -1 with errno saying why.
qint64 writeToDescriptor(int fd, const char* data, qint64 size);

// The descriptor of standard output, set to pass bytes through as written (the C runtime on
// Windows would otherwise turn every LF into CR LF).
int standardOutputForBytes();

} // namespace r14::os
