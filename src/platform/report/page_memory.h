#pragma once
// Where laid-out pages keep their texts, boxes and lines. A long report's display lists are
// written once, in order, and mostly dropped together, so they are carved one after another
// from 2 MB chunks instead of each taking its own heap blocks. The chunks are 2 MB aligned (a
// block finds its chunk by its address), and on Linux offered to the kernel for transparent
// huge pages: the first writes into a long report's pages then cost one page fault per 2 MB
// instead of one per 4 KB, which was most of the layout's time. A chunk is returned to the system when the last list in it is
// freed, so pages released while streaming to a file keep memory flat.
//
// Only plain data belongs here (no pointers to heap objects): leak checkers do not look
// inside these chunks.

#include <memory_resource>

namespace r14::report {

// The process-wide resource of page lists; safe to use from any thread.
std::pmr::memory_resource* pageMemory();

} // namespace r14::report
