#include "platform/os/aligned_memory.h"

#include <windows.h>

#include <cstdint>
#include <new>

namespace r14::os {

char* mapAlignedSpan(std::size_t size, std::size_t alignment)
{
    // VirtualAlloc gives 64 KB boundaries only, and a reservation is released whole, never in
    // parts: find an aligned address inside a larger reservation, let it go, and take the
    // aligned part alone. Another thread may take the address in between; then try again.
    for (int attempt = 0; attempt < 16; ++attempt) {
        void* probe = VirtualAlloc(nullptr, size + alignment, MEM_RESERVE, PAGE_NOACCESS);
        if (!probe)
            throw std::bad_alloc();
        const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(probe);
        const std::uintptr_t start = (base + alignment - 1) & ~std::uintptr_t(alignment - 1);
        VirtualFree(probe, 0, MEM_RELEASE);
        void* p = VirtualAlloc(reinterpret_cast<void*>(start), size, MEM_RESERVE | MEM_COMMIT,
                               PAGE_READWRITE);
        if (p == reinterpret_cast<void*>(start))
            return static_cast<char*>(p);
        if (p)
            VirtualFree(p, 0, MEM_RELEASE);
    }
    throw std::bad_alloc();
}

void unmapAlignedSpan(char* start, std::size_t /*size*/)
{
    VirtualFree(start, 0, MEM_RELEASE);
}

} // namespace r14::os
