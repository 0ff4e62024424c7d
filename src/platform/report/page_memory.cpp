#include "platform/report/page_memory.h"

#include <QtGlobal>

#include <cstdint>
#include <mutex>
#include <new>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace r14::report {

namespace {

#ifdef Q_OS_LINUX

constexpr size_t kChunk = size_t(2) << 20; // one huge page
constexpr size_t kHeader = 64;             // keeps every block at least cache-line aligned

// At the start of every mapping: the blocks still in use and the mapping's size.
struct ChunkHeader
{
    size_t live = 0;
    size_t mapped = 0;
};

ChunkHeader* headerOf(char* chunk) { return reinterpret_cast<ChunkHeader*>(chunk); }

// The chunk (or own mapping) a block lies in: blocks start within 2 MB of their mapping's
// aligned start.
char* chunkOf(void* block) { return reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(block) & ~(kChunk - 1)); }

// A 2 MB-aligned anonymous mapping of `size` bytes (a multiple of 2 MB).
char* mapAligned(size_t size)
{
    const size_t span = size + kChunk;
    void* p = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    const uintptr_t base = reinterpret_cast<uintptr_t>(p);
    const uintptr_t start = (base + kChunk - 1) & ~(kChunk - 1);
    if (start > base)
        munmap(p, start - base);
    const uintptr_t end = start + size;
    if (base + span > end)
        munmap(reinterpret_cast<void*>(end), base + span - end);
    madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE); // a hint; fine when refused
    return reinterpret_cast<char*>(start);
}

class ChunkResource final : public std::pmr::memory_resource
{
public:
    ~ChunkResource() override
    {
        if (m_chunk && headerOf(m_chunk)->live == 0)
            munmap(m_chunk, kChunk);
    }

private:
    void* do_allocate(size_t bytes, size_t alignment) override
    {
        std::lock_guard lock(m_mutex);
        if (alignment > kHeader)
            throw std::bad_alloc(); // page lists hold nothing so aligned
        if (bytes > kChunk / 4) {
            // A list this large gets a mapping of its own.
            const size_t size = (bytes + kHeader + kChunk - 1) & ~(kChunk - 1);
            char* own = mapAligned(size);
            *headerOf(own) = {1, size};
            return own + kHeader;
        }
        size_t offset = (m_used + alignment - 1) & ~(alignment - 1);
        if (!m_chunk || offset + bytes > kChunk) {
            if (m_chunk && headerOf(m_chunk)->live == 0)
                munmap(m_chunk, kChunk);
            m_chunk = mapAligned(kChunk);
            *headerOf(m_chunk) = {0, kChunk};
            offset = kHeader;
        }
        ++headerOf(m_chunk)->live;
        m_used = offset + bytes;
        return m_chunk + offset;
    }

    void do_deallocate(void* block, size_t, size_t) override
    {
        std::lock_guard lock(m_mutex);
        char* chunk = chunkOf(block);
        ChunkHeader* header = headerOf(chunk);
        if (--header->live > 0)
            return;
        if (chunk == m_chunk)
            m_used = kHeader; // empty again: start over at its beginning
        else
            munmap(chunk, header->mapped);
    }

    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    std::mutex m_mutex;
    char* m_chunk = nullptr; // the chunk new blocks come from
    size_t m_used = kHeader;
};

#endif

} // namespace

std::pmr::memory_resource* pageMemory()
{
#ifdef Q_OS_LINUX
    static ChunkResource resource;
    return &resource;
#else
    return std::pmr::new_delete_resource();
#endif
}

} // namespace r14::report
