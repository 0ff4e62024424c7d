/*
 * Passes writes straight to write(2); POSIX turns no line ends, so standard output needs no setup.
 */
#include "platform/os/descriptor_io.h"

#include <unistd.h>

namespace r14::os {

qint64 writeToDescriptor(int fd, const char* data, qint64 size)
{
    return qint64(::write(fd, data, size_t(size)));
}

int standardOutputForBytes()
{
    return STDOUT_FILENO;
}

} // namespace r14::os
