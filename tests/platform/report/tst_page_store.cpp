// Kept pages: a page packed away comes back exactly as laid out, whichever order pages are
// asked for in, and a damaged packed page is refused rather than shown wrong.

#include "platform/report/background_deflate.h"
#include "platform/report/page_store.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace r14::report;

namespace {

// A page whose every list holds values particular to it.
std::unique_ptr<PageDisplayList> samplePage(int n)
{
    auto page = std::make_unique<PageDisplayList>();
    page->size = QSizeF(595.5 + n, 842.25);
    page->pageNumber = n + 1;
    // List lengths grow with n, so page 7 holds 47 boxes, 47 lines and 47 texts, and a page
    // returned in place of another fails on the counts alone. Coordinates are multiples of an
    // eighth, exact in binary floating point, so they can be compared without a tolerance.
    for (int i = 0; i < 40 + n; ++i) {
        page->boxes.emplace_back(QRectF(i * 1.5, n + i, 10.25, 3), i % 2 ? 0xffeeeeeeu : 0xff000000u + QRgb(n));
        page->lines.push_back({QPointF(i, n), QPointF(i + 0.125, n + 7.5), 0.5f + i % 3, 0xff000000u + QRgb(i)});
        TextRun run;
        run.x = float(i);
        run.y = float(n) + 0.75f;
        run.width = 12.5f;
        run.font = quint16(i % 4);
        page->addText(run, QStringLiteral("Peça %1 · São Paulo ção %2").arg(n).arg(i));
    }
    page->pageVariables.push_back({QRectF(500, 800, 80, 10), 2, 1, PageVariableItem::PageNofM, 0xff000000u});
    if (n % 5 == 0) {
        QImage logo(4, 3, QImage::Format_ARGB32);
        logo.fill(QColor(n, 2 * n % 256, 200));
        page->images.push_back({QRectF(10, 10, 40, 30), logo});
    }
    return page;
}

// The ASSERT checks on the counts leave this helper before a loop can index past the end of got,
// but they do not stop the calling test. Texts are read through the page that owns the run.
void expectSame(const PageDisplayList& got, const PageDisplayList& want, int n)
{
    SCOPED_TRACE(n);
    EXPECT_EQ(got.size, want.size);
    EXPECT_EQ(got.pageNumber, want.pageNumber);
    ASSERT_EQ(got.boxes.size(), want.boxes.size());
    for (size_t i = 0; i < want.boxes.size(); ++i) {
        EXPECT_EQ(got.boxes[i].rect(), want.boxes[i].rect());
        EXPECT_EQ(got.boxes[i].fill, want.boxes[i].fill);
    }
    ASSERT_EQ(got.lines.size(), want.lines.size());
    for (size_t i = 0; i < want.lines.size(); ++i) {
        EXPECT_EQ(got.lines[i].from, want.lines[i].from);
        EXPECT_EQ(got.lines[i].to, want.lines[i].to);
        EXPECT_EQ(got.lines[i].width, want.lines[i].width);
        EXPECT_EQ(got.lines[i].color, want.lines[i].color);
    }
    ASSERT_EQ(got.texts.size(), want.texts.size());
    for (size_t i = 0; i < want.texts.size(); ++i) {
        EXPECT_EQ(got.text(got.texts[i]), want.text(want.texts[i]));
        EXPECT_EQ(got.texts[i].baseline(), want.texts[i].baseline());
        EXPECT_EQ(got.texts[i].width, want.texts[i].width);
        EXPECT_EQ(got.texts[i].font, want.texts[i].font);
    }
    ASSERT_EQ(got.pageVariables.size(), want.pageVariables.size());
    EXPECT_EQ(got.pageVariables[0].box, want.pageVariables[0].box);
    EXPECT_EQ(got.pageVariables[0].kind, want.pageVariables[0].kind);
    ASSERT_EQ(got.images.size(), want.images.size());
    for (size_t i = 0; i < want.images.size(); ++i) {
        EXPECT_EQ(got.images[i].rect, want.images[i].rect);
        EXPECT_EQ(got.images[i].image, want.images[i].image);
    }
}

TEST(PageStore, PagesComeBackAsLaidOutInAnyOrderAndTakeLittleRoomMeanwhile)
{
    constexpr int kPages = 100;
    PageStore store;
    size_t listBytes = 0;
    for (int n = 0; n < kPages; ++n) {
        auto page = samplePage(n);
        listBytes += page->approximateBytes();
        store.append(std::move(page));
    }
    ASSERT_EQ(store.size(), kPages);
    EXPECT_LT(store.approximateBytes(), listBytes / 3) << "pages not used lately are kept packed";

    // Backwards (each page unpacked once), then jumps that unpack a page packed twice over.
    std::vector<int> order;
    for (int n = kPages - 1; n >= 0; --n)
        order.push_back(n);
    // 17 and 100 share no factor, so each 100 steps visit every page once: 0, 17, 34, 51, 68, 85,
    // 2 and on.
    for (int n = 0; n < 3 * kPages; ++n)
        order.push_back((n * 17) % kPages);
    // The store took ownership of the appended pages, so the expected one is built again;
    // samplePage gives equal content for equal n.
    for (int n : order)
        expectSame(store.at(n), *samplePage(n), n);

    // Releasing a page does not renumber the others: 3 now throws, while 4 still gives page 4.
    // std::out_of_range derives from std::logic_error, so the first check accepts either type and
    // the second only the narrower one.
    store.release(3);
    EXPECT_THROW(store.at(3), std::logic_error);
    EXPECT_THROW(store.at(kPages), std::out_of_range);
    expectSame(store.at(4), *samplePage(4), 4);
}

TEST(PageStore, ADamagedPackedPageIsRefused)
{
    FlateCompressor compressor(PageStore::kPackLevel);
    const QByteArray packed = packPage(*samplePage(7), compressor);
    // Images travel beside the packed bytes, as the second argument. Page 7 has none because 7 % 5
    // is 2, so an empty list also suits the damaged copies below.
    expectSame(*unpackPage(packed, samplePage(7)->images), *samplePage(7), 7);

    QByteArray flipped = packed;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x5a);
    // The damage is a cut tail, one changed byte in the middle, and too little data to hold a
    // page, down to none. The flipped copy keeps the full length, which identifies it in a failure
    // message.
    for (const QByteArray& bad : {packed.left(packed.size() - 9), flipped, packed.left(2), QByteArray()})
        EXPECT_THROW(unpackPage(bad, {}), std::runtime_error) << bad.size();
}

} // namespace
