// Spans straight from the system: aligned to their size class, writable to the last byte,
// given back whole.
#include "platform/os/aligned_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kTwoMegabytes = std::size_t(2) << 20;

TEST(AlignedMemory, SpansStartOnTheirAlignmentAndHoldEveryByte)
{
    // Several at once: a system that happens to hand out one aligned span must align them all.
    std::vector<char*> spans;
    for (std::size_t i = 1; i <= 4; ++i) {
        const std::size_t size = i * kTwoMegabytes;
        char* span = r14::os::mapAlignedSpan(size, kTwoMegabytes);
        ASSERT_NE(span, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(span) % kTwoMegabytes, 0u) << "span " << i;
        EXPECT_EQ(span[0], 0);
        EXPECT_EQ(span[size - 1], 0);
        std::memset(span, int(i), size);
        spans.push_back(span);
    }
    for (std::size_t i = 1; i <= 4; ++i) {
        const char* span = spans[i - 1];
        EXPECT_EQ(span[0], char(i));
        EXPECT_EQ(span[i * kTwoMegabytes - 1], char(i));
    }
    for (std::size_t i = 1; i <= 4; ++i)
        r14::os::unmapAlignedSpan(spans[i - 1], i * kTwoMegabytes);
}

} // namespace
