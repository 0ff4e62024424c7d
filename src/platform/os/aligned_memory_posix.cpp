#include "platform/os/aligned_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace r14::os {

char* mapAlignedSpan(std::size_t size, std::size_t alignment)
{
    // Map one alignment more than asked and give back the ends: what stays is aligned.
    const std::size_t span = size + alignment;
    void* p = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t start = (base + alignment - 1) & ~(alignment - 1);
    if (start > base)
        munmap(p, start - base);
    const std::uintptr_t end = start + size;
    if (base + span > end)
        munmap(reinterpret_cast<void*>(end), base + span - end);
#ifdef MADV_HUGEPAGE
    // The first writes into a span then cost one page fault per huge page instead of one per
    // 4 KB; a hint, fine when refused.
    madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<char*>(start);
}

void unmapAlignedSpan(char* start, std::size_t size)
{
    munmap(start, size);
}

} // namespace r14::os
