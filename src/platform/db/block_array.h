#pragma once
// An array that grows in blocks of a fixed size: appending never moves what is stored. A
// column of a large result loaded into a vector held up to as much room again as it had rows
// (the vector doubles), and while it grew its old and new buffers at once; here it holds at
// most one block of room, which shrinkToFit() gives back. A small array lives in its first
// block, which grows as a vector does up to the block size, so a result of a few rows takes
// no more than it needs.

#include <cstddef>
#include <utility>
#include <vector>

namespace r14::db {

template <typename T>
class BlockArray
{
public:
    static constexpr std::size_t kBlockShift = 14; // 16,384 values a block
    static constexpr std::size_t kBlockSize = std::size_t(1) << kBlockShift;

    BlockArray() = default;
    BlockArray(const BlockArray&) = default;
    BlockArray& operator=(const BlockArray&) = default;
    // An array moved from is empty.
    BlockArray(BlockArray&& other) noexcept
        : m_blocks(std::move(other.m_blocks))
        , m_size(std::exchange(other.m_size, 0))
    {
    }
    BlockArray& operator=(BlockArray&& other) noexcept
    {
        m_blocks = std::move(other.m_blocks);
        other.m_blocks.clear();
        m_size = std::exchange(other.m_size, 0);
        return *this;
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    T& operator[](std::size_t i) { return m_blocks[i >> kBlockShift][i & kMask]; }
    const T& operator[](std::size_t i) const { return m_blocks[i >> kBlockShift][i & kMask]; }

    void push_back(const T& value)
    {
        if (m_blocks.empty() || m_blocks.back().size() == kBlockSize) {
            m_blocks.emplace_back();
            // Past the first block the size is known: no doubling inside a block either.
            if (m_blocks.size() > 1)
                m_blocks.back().reserve(kBlockSize);
        }
        m_blocks.back().push_back(value);
        ++m_size;
    }

    // Grows or cuts to `count` values, keeping the blocks it already has (values past the old
    // size are value-initialised).
    void resize(std::size_t count)
    {
        const std::size_t blocks = (count + kMask) >> kBlockShift;
        m_blocks.resize(blocks);
        for (std::size_t b = 0; b < blocks; ++b)
            m_blocks[b].resize(b + 1 < blocks ? kBlockSize : count - (b << kBlockShift));
        m_size = count;
    }

    // Gives back the room of the last block beyond its values.
    void shrinkToFit()
    {
        if (!m_blocks.empty())
            m_blocks.back().shrink_to_fit();
        m_blocks.shrink_to_fit();
    }

    void swap(BlockArray& other) noexcept
    {
        m_blocks.swap(other.m_blocks);
        std::swap(m_size, other.m_size);
    }

    // Calls f(value) for each value in order.
    template <typename F>
    void forEach(F f) const
    {
        for (const std::vector<T>& block : m_blocks)
            for (const T& value : block)
                f(value);
    }

private:
    static constexpr std::size_t kMask = kBlockSize - 1;
    std::vector<std::vector<T>> m_blocks;
    std::size_t m_size = 0;
};

} // namespace r14::db
