/*
 * Reads the peak from the process's own memory counters, or gives 0 when the query fails.
 */
#include "platform/os/process_usage.h"

#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

namespace r14::os {

qint64 peakResidentBytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    // The K32 name comes from kernel32, so psapi.lib need not be linked.
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return qint64(counters.PeakWorkingSetSize);
}

} // namespace r14::os
