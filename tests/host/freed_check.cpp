// Preloaded (LD_PRELOAD) into a host program: each block the process frees is looked at before
// it goes, and those that still hold one of the texts in R14_TEST_FREED_TEXTS (comma-separated,
// as bytes or as UTF-16) are counted; at exit each text's count is written to standard error as
// "freed holding text N: B bytes U utf16". A copy overwritten before its release is not
// counted; one merely released is, even when its memory is reused at once and a later look at
// the heap would no longer find it.
//
// The texts are kept inverted, so that this library's own copies are no match for a search of
// the process's memory.

#include <dlfcn.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kMaxText = 256;
constexpr int kMaxTexts = 4;

// Plain data, zero before any code runs: the allocator is called before this library's C++
// initializers would be.
struct Text
{
    unsigned char inverted[kMaxText];
    std::size_t size;
    long bytes;
    long utf16;
};
Text g_texts[kMaxTexts];
int g_count;

using FreeFn = void (*)(void*);
using ReallocFn = void* (*)(void*, std::size_t);
FreeFn g_realFree = nullptr;
ReallocFn g_realRealloc = nullptr;

// Whether `block` holds the text, each of its characters `stride` bytes apart (1: bytes,
// 2: UTF-16 of a Latin-1 text).
bool holds(const Text& text, const unsigned char* block, std::size_t size, std::size_t stride)
{
    const std::size_t span = text.size * stride;
    for (std::size_t at = 0; at + span <= size; ++at) {
        std::size_t i = 0;
        for (; i < text.size; ++i) {
            const unsigned char* c = block + at + i * stride;
            if ((c[0] ^ 0xFF) != text.inverted[i] || (stride == 2 && c[1] != 0))
                break;
        }
        if (i == text.size)
            return true;
    }
    return false;
}

// Whether the block about to be freed holds a text; counted when `count`.
bool look(void* block, bool count)
{
    if (!block)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(block);
    const std::size_t size = malloc_usable_size(block);
    bool any = false;
    const int texts = __atomic_load_n(&g_count, __ATOMIC_ACQUIRE);
    for (int t = 0; t < texts; ++t) {
        const bool asBytes = holds(g_texts[t], bytes, size, 1);
        const bool asUtf16 = holds(g_texts[t], bytes, size, 2);
        if (count) {
            __atomic_add_fetch(&g_texts[t].bytes, asBytes ? 1 : 0, __ATOMIC_RELAXED);
            __atomic_add_fetch(&g_texts[t].utf16, asUtf16 ? 1 : 0, __ATOMIC_RELAXED);
        }
        any = any || asBytes || asUtf16;
    }
    return any;
}

// The allocator's own functions, found at the first call (other libraries' start-up may come
// before this one's). A block freed while they are being looked up is left alone.
std::atomic<bool> g_resolving{false};
void resolve()
{
    if (g_realFree || g_resolving.exchange(true))
        return;
    g_realRealloc = reinterpret_cast<ReallocFn>(dlsym(RTLD_NEXT, "realloc"));
    g_realFree = reinterpret_cast<FreeFn>(dlsym(RTLD_NEXT, "free"));
}

__attribute__((constructor)) void start()
{
    resolve();
    const char* texts = std::getenv("R14_TEST_FREED_TEXTS");
    for (const char* p = texts; p && *p && g_count < kMaxTexts;) {
        const char* end = std::strchr(p, ',');
        const std::size_t size = end ? std::size_t(end - p) : std::strlen(p);
        if (size > 0 && size <= kMaxText) {
            Text& text = g_texts[g_count];
            for (std::size_t i = 0; i < size; ++i)
                text.inverted[i] = static_cast<unsigned char>(p[i]) ^ 0xFF;
            text.size = size;
            __atomic_store_n(&g_count, g_count + 1, __ATOMIC_RELEASE); // a text is whole before it counts
        }
        p = end ? end + 1 : p + size;
    }
}

__attribute__((destructor)) void report()
{
    for (int t = 0; t < g_count; ++t)
        std::fprintf(stderr, "freed holding text %d: %ld bytes %ld utf16\n", t + 1,
                     __atomic_load_n(&g_texts[t].bytes, __ATOMIC_RELAXED),
                     __atomic_load_n(&g_texts[t].utf16, __ATOMIC_RELAXED));
}

} // namespace

extern "C" void free(void* block)
{
    resolve();
    if (!g_realFree)
        return;
    look(block, true);
    g_realFree(block);
}

// A block that moves is freed at its old place, with what it held.
extern "C" void* realloc(void* block, std::size_t size)
{
    resolve();
    if (!g_realRealloc)
        return nullptr;
    const bool held = look(block, false);
    void* moved = g_realRealloc(block, size);
    if (held && moved && moved != block)
        look(moved, true); // the same bytes, now at their new place
    return moved;
}
