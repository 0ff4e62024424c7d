#include "platform/os/process_usage.h"

#include <sys/resource.h>

namespace r14::os {

qint64 peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024; // Linux counts kilobytes
}

} // namespace r14::os
