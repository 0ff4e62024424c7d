/*
 * Counts the copies of a text in the process's own heap and unnamed mappings, read through
 * /proc/self/mem. The public calls write the needle at the start of one scratch mapping, count()
 * picks the ranges from /proc/self/maps, and countIn() reads each range into the rest of the
 * scratch and searches it. Needle and buffer belong to the object, so it can serve one count at a
 * time. A result of 0 also stands for a count that could not run.
 */
#include "own_memory.h"

#include <sys/mman.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

constexpr std::size_t kNeedleRoom = 4096;
constexpr std::size_t kChunk = std::size_t(1) << 20;
constexpr std::size_t kScratchSize = kNeedleRoom + kChunk;
// Larger anonymous mappings are reservations (a sanitizer's shadow memory), not written data.
constexpr std::size_t kLargestMapping = std::size_t(1) << 32;

} // namespace

OwnMemory::OwnMemory()
{
    // Mapped directly rather than taken from the heap, so that count() can cut out one known
    // address range.
    void* p = ::mmap(nullptr, kScratchSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    m_scratch = p == MAP_FAILED ? nullptr : static_cast<unsigned char*>(p);
}

OwnMemory::~OwnMemory()
{
    if (m_scratch)
        ::munmap(m_scratch, kScratchSize);
}

std::size_t OwnMemory::bytesCopies(const char* text)
{
    const std::size_t size = std::strlen(text);
    if (!m_scratch || size == 0 || size > kNeedleRoom)
        return 0;
    std::memcpy(m_scratch, text, size);
    return count(size);
}

std::size_t OwnMemory::utf16Copies(const char* text)
{
    const std::size_t size = std::strlen(text);
    // Two bytes per character halve the longest text: 2048 characters fill the 4096 bytes.
    if (!m_scratch || size == 0 || size * 2 > kNeedleRoom)
        return 0;
    // Widens each byte by itself, low byte first: "A" becomes 41 00. That is UTF-16 for Latin-1
    // input only; a UTF-8 "ó" would become two characters.
    for (std::size_t i = 0; i < size; ++i) {
        m_scratch[2 * i] = static_cast<unsigned char>(text[i]);
        m_scratch[2 * i + 1] = 0;
    }
    return count(size * 2);
}

std::size_t OwnMemory::count(std::size_t needleSize)
{
    const auto scratchStart = reinterpret_cast<std::uintptr_t>(m_scratch);
    const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (mem < 0)
        return 0;
    std::size_t found = 0;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, path;
        fields >> range >> perms >> offset >> device >> inode;
        // An unnamed mapping has nothing after the inode; the read then fails and leaves path
        // empty, which the test below accepts.
        std::getline(fields >> std::ws, path);
        if (perms.empty() || perms[0] != 'r' || !(path.empty() || path == "[heap]"))
            continue;
        const std::size_t dash = range.find('-');
        const std::uintptr_t start = std::stoull(range.substr(0, dash), nullptr, 16);
        const std::uintptr_t end = std::stoull(range.substr(dash + 1), nullptr, 16);
        if (end - start > kLargestMapping)
            continue;
        // The scratch mapping may have been merged with a neighbour: only that part is left out.
        const std::uintptr_t scratchEnd = scratchStart + kScratchSize;
        // A mapping that is exactly the scratch gives two empty ranges, which add nothing.
        if (start < scratchEnd && scratchStart < end) {
            found += countIn(mem, start, scratchStart, needleSize);
            found += countIn(mem, scratchEnd, end, needleSize);
        } else {
            found += countIn(mem, start, end, needleSize);
        }
    }
    ::close(mem);
    return found;
}

std::size_t OwnMemory::countIn(int mem, std::uintptr_t start, std::uintptr_t end, std::size_t needleSize)
{
    const unsigned char* needle = m_scratch;
    unsigned char* buffer = m_scratch + kNeedleRoom;
    std::size_t found = 0;
    // Read in chunks that overlap by the needle's size less one, so that no copy is cut.
    for (std::uintptr_t at = start; at < end;) {
        const std::size_t want = std::min<std::size_t>(kChunk, end - at);
        const ssize_t got = ::pread(mem, buffer, want, off_t(at));
        // The signed comparison lets a failed read (-1) end the range as a short one does.
        if (got < ssize_t(needleSize))
            break;
        const unsigned char* from = buffer;
        const unsigned char* to = buffer + got;
        while ((from = std::search(from, to, needle, needle + needleSize)) != to) {
            ++found;
            // Moves on by one byte, so overlapping copies count: "aa" is found twice in "aaa".
            ++from;
        }
        if (at + std::size_t(got) >= end)
            break;
        // With a needle of 5 bytes the next read starts 4 bytes before the end of this one. A copy
        // across the border is then read whole, and none is counted twice, since 4 bytes cannot
        // hold one.
        at += std::size_t(got) - (needleSize - 1);
    }
    return found;
}
