#pragma once
// Keeping secrets out of core files. A program that holds passwords in memory (Qt SQL keeps
// the logon password of an open connection for its reconnects, out of our reach) marks
// itself so that no core file is written of it and no other process of the same user may
// read its memory.

namespace r14::os {

// From now until the process ends. False when the system refused.
bool refuseCoreDumps();

} // namespace r14::os
