#include "platform/report/page_memory.h"

#include "platform/os/aligned_memory.h"

#include <cstdint>
#include <mutex>
#include <new>

namespace r14::report {

namespace {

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

// A 2 MB-aligned mapping of `size` bytes (a multiple of 2 MB).
char* mapAligned(size_t size)
{
    return r14::os::mapAlignedSpan(size, kChunk);
}

void unmap(char* chunk, size_t size)
{
    r14::os::unmapAlignedSpan(chunk, size);
}

class ChunkResource final : public std::pmr::memory_resource
{
public:
    ~ChunkResource() override
    {
        if (m_chunk && headerOf(m_chunk)->live == 0)
            unmap(m_chunk, kChunk);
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
                unmap(m_chunk, kChunk);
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
            unmap(chunk, header->mapped);
    }

    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    std::mutex m_mutex;
    char* m_chunk = nullptr; // the chunk new blocks come from
    size_t m_used = kHeader;
};

} // namespace

std::pmr::memory_resource* pageMemory()
{
    static ChunkResource resource;
    return &resource;
}

} // namespace r14::report
