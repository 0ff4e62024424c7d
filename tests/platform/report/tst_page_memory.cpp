// The chunked memory of page lists: blocks stay intact while neighbours in other chunks come
// and go, large lists get their own mapping, and an emptied chunk is used again.

#include "platform/report/display_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace r14::report;

namespace {

struct Block
{
    unsigned char* data;
    size_t size;
    unsigned char fill;
};

Block allocate(size_t size, unsigned char fill)
{
    auto* p = static_cast<unsigned char*>(pageMemory()->allocate(size, alignof(std::max_align_t)));
    std::memset(p, fill, size);
    return {p, size, fill};
}

bool intact(const Block& b)
{
    for (size_t i = 0; i < b.size; ++i) {
        if (b.data[i] != b.fill)
            return false;
    }
    return true;
}

void release(const Block& b) { pageMemory()->deallocate(b.data, b.size, alignof(std::max_align_t)); }

TEST(PageMemory, BlocksSurviveTheirNeighboursAcrossChunksAndLargeLists)
{
    // About 6 MB of page-sized blocks: several chunks, freed out of order.
    std::vector<Block> blocks;
    for (int i = 0; i < 600; ++i)
        blocks.push_back(allocate(10000 + size_t(i % 7) * 100, static_cast<unsigned char>(i)));
    const Block large = allocate(3 << 20, 0xAB); // bigger than a chunk
    for (const Block& b : blocks)
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b.data) % alignof(std::max_align_t), 0u);

    for (size_t i = 0; i < 300; ++i) // the first half: the first chunks empty and go
        release(blocks[i]);
    const Block again = allocate(20000, 0x5A);
    for (size_t i = 300; i < blocks.size(); ++i)
        ASSERT_TRUE(intact(blocks[i])) << "block " << i;
    EXPECT_TRUE(intact(large));
    EXPECT_TRUE(intact(again));

    release(large);
    for (size_t i = 300; i < blocks.size(); ++i)
        release(blocks[i]);
    release(again);
    // Everything freed: the resource hands out usable memory again.
    const Block after = allocate(50000, 0x33);
    EXPECT_TRUE(intact(after));
    release(after);
}

TEST(PageMemory, PageListsGrowAndCopyOutOfTheChunks)
{
    PageDisplayList page;
    for (int i = 0; i < 20000; ++i) {
        TextRun run;
        run.x = float(i);
        page.addText(run, QStringLiteral("Linha %1").arg(i));
        page.boxes.push_back(BoxItem(QRectF(i, i, 1, 1), 0xff000000));
    }
    const PageDisplayList copy = page;
    page = PageDisplayList();
    ASSERT_EQ(copy.texts.size(), 20000u);
    EXPECT_EQ(copy.text(copy.texts[12345]), u"Linha 12345");
    EXPECT_EQ(copy.textRef(copy.texts[19999]), QStringLiteral("Linha 19999"));
    EXPECT_FLOAT_EQ(copy.boxes[777].x, 777.0f);
}

} // namespace
