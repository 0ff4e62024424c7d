#pragma once
// Memory straight from the system in large spans that start on a boundary of their own size
// class (for instance 2 MB), for allocators that find a block's span by rounding its address
// down. Linux is also asked to back such spans with transparent huge pages.

#include <cstddef>

namespace r14::os {

// A span of `size` bytes, readable and writable and zero-filled, whose start is a multiple of
// `alignment` (a power of two and a multiple of the system's page size; `size` a multiple of
// it). Throws std::bad_alloc when the system refuses.
char* mapAlignedSpan(std::size_t size, std::size_t alignment);

// Gives back a whole span from mapAlignedSpan, with the size it was mapped with.
void unmapAlignedSpan(char* start, std::size_t size);

} // namespace r14::os
