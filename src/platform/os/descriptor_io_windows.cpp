#include "platform/os/descriptor_io.h"

#include <fcntl.h>
#include <io.h>

#include <climits>

namespace r14::os {

qint64 writeToDescriptor(int fd, const char* data, qint64 size)
{
    // _write takes an unsigned int; a longer write is a short one, and the caller goes on.
    return qint64(::_write(fd, data, unsigned(qMin<qint64>(size, INT_MAX))));
}

int standardOutputForBytes()
{
    constexpr int kStandardOutput = 1;
    ::_setmode(kStandardOutput, _O_BINARY);
    return kStandardOutput;
}

} // namespace r14::os
