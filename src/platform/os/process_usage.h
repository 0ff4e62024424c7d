#pragma once
// What the running process has used so far, as the system counts it.

#include <QtGlobal>

namespace r14::os {

// The most physical memory the process has held at once (peak resident set, peak working
// set), in bytes.
qint64 peakResidentBytes();

} // namespace r14::os
