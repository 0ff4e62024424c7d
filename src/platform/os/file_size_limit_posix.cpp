#include "platform/os/file_size_limit.h"

#include <csignal>

namespace r14::os {

void failWritesPastFileSizeLimit()
{
    // Ignored, SIGXFSZ no longer kills: the write that crossed the limit returns EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace r14::os
