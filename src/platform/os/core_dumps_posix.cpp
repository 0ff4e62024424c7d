#include "platform/os/core_dumps.h"

#include <sys/prctl.h>

namespace r14::os {

bool refuseCoreDumps()
{
    // Not dumpable: no core file, and /proc/PID/mem and ptrace are closed to the user's other
    // processes.
    return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
}

} // namespace r14::os
