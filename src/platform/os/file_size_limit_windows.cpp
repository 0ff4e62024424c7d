#include "platform/os/file_size_limit.h"

namespace r14::os {

void failWritesPastFileSizeLimit()
{
    // Windows has no per-process file-size limit and no signal for one: a write that does not
    // fit (a full disk, a quota) already fails with its error. Nothing to set up.
}

} // namespace r14::os
