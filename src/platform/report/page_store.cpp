/*
 * Keeps a report's pages by index, the recently used ones as display lists and the rest
 * compressed. append and at both call touch, which moves a page to the back of the hot list and
 * cools those at the front beyond kHotPages. cool packs a page the first time and then drops its
 * display list; at unpacks it again on demand. A reference from at therefore holds only until
 * enough other pages are used, or the page is released or the store cleared.
 */
#include "platform/report/page_store.h"

#include "platform/report/background_deflate.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace r14::report {

namespace {


// Copied as raw bytes to the front of the packed data, 40 in all: two doubles and six 32-bit
// numbers. The counts tell unpackPage where each list ends. Images are not counted, as they travel
// outside the bytes.
struct PackHeader
{
    double width = 0;
    double height = 0;
    qint32 pageNumber = 0;
    quint32 boxes = 0;
    quint32 lines = 0;
    quint32 texts = 0;
    quint32 pool = 0;
    quint32 variables = 0;
};

static_assert(std::is_trivially_copyable_v<BoxItem> && std::is_trivially_copyable_v<LineItem>
                  && std::is_trivially_copyable_v<TextRun> && std::is_trivially_copyable_v<PageVariableItem>,
              "a packed page is its lists' bytes");

// A list's bytes go in byte by byte of its items: all their first bytes, then all their second
// bytes, and so on. Neighbouring items differ little (the same fonts, colours and columns, a
// baseline a line below), so the compressor finds far longer repeats: packed pages shrink by
// a third against the items' bytes in a row (4.5 KB a page of the shipping report, from 27 KB
// as display lists).
template <typename Vector>
void appendBytes(QByteArray& out, const Vector& items)
{
    constexpr size_t width = sizeof(typename Vector::value_type);
    const size_t count = items.size();
    const auto* in = reinterpret_cast<const unsigned char*>(items.data());
    const qsizetype start = out.size();
    out.resize(start + qsizetype(count * width));
    auto* to = reinterpret_cast<unsigned char*>(out.data() + start);
    // Two items of three bytes, a1 a2 a3 and b1 b2 b3, are written as a1 b1 a2 b2 a3 b3.
    for (size_t b = 0; b < width; ++b)
        for (size_t i = 0; i < count; ++i)
            *to++ = in[i * width + b];
}

// Undoes appendBytes and moves `in` past the list, so the lists must be read in the order they
// were packed.
template <typename Vector>
void readBytes(const char*& in, const char* end, Vector& items, quint32 count)
{
    constexpr size_t width = sizeof(typename Vector::value_type);
    const size_t bytes = size_t(count) * width;
    // Checked before the resize, so a wrong count neither reserves memory nor reads past the end.
    if (size_t(end - in) < bytes)
        throw std::runtime_error("a packed report page is damaged");
    items.resize(count);
    auto* to = reinterpret_cast<unsigned char*>(items.data());
    const auto* from = reinterpret_cast<const unsigned char*>(in);
    for (size_t b = 0; b < width; ++b)
        for (size_t i = 0; i < count; ++i)
            to[i * width + b] = *from++;
    in += bytes;
}

} // namespace

QByteArray packPage(const PageDisplayList& page, FlateCompressor& compressor)
{
    PackHeader header;
    header.width = page.size.width();
    header.height = page.size.height();
    header.pageNumber = page.pageNumber;
    header.boxes = quint32(page.boxes.size());
    header.lines = quint32(page.lines.size());
    header.texts = quint32(page.texts.size());
    header.pool = quint32(page.textPool.size());
    header.variables = quint32(page.pageVariables.size());
    QByteArray raw(reinterpret_cast<const char*>(&header), sizeof header);
    appendBytes(raw, page.boxes);
    appendBytes(raw, page.lines);
    appendBytes(raw, page.texts);
    appendBytes(raw, page.textPool);
    appendBytes(raw, page.pageVariables);
    QByteArray packed = compressor.compress(raw);
    // The uncompressed size goes in front, uncompressed itself, because unpackPage needs it before
    // it can decompress. A page with empty lists stores 40, the header alone.
    const quint32 rawSize = quint32(raw.size());
    packed.prepend(reinterpret_cast<const char*>(&rawSize), sizeof rawSize);
    packed.squeeze(); // the compressor's buffer has room for the worst case
    return packed;
}

std::unique_ptr<PageDisplayList> unpackPage(const QByteArray& packed, std::vector<ImageItem> images)
{
    quint32 rawSize = 0;
    if (packed.size() < qsizetype(sizeof rawSize))
        throw std::runtime_error("a packed report page is damaged");
    std::memcpy(&rawSize, packed.constData(), sizeof rawSize);
    PackHeader header;
    if (rawSize < sizeof header)
        throw std::runtime_error("a packed report page is damaged");
    const std::vector<char> raw = flateDecompress(packed.mid(sizeof rawSize), rawSize);
    std::memcpy(&header, raw.data(), sizeof header);
    auto page = std::make_unique<PageDisplayList>();
    page->size = QSizeF(header.width, header.height);
    page->pageNumber = header.pageNumber;
    const char* in = raw.data() + sizeof header;
    const char* end = raw.data() + raw.size();
    readBytes(in, end, page->boxes, header.boxes);
    readBytes(in, end, page->lines, header.lines);
    readBytes(in, end, page->texts, header.texts);
    readBytes(in, end, page->textPool, header.pool);
    readBytes(in, end, page->pageVariables, header.variables);
    page->images = std::move(images);
    return page;
}

PageStore::PageStore() = default;
PageStore::~PageStore() = default;

// Both lists go together: an index left in the hot list would make a later cool reach a slot that
// no longer exists.
void PageStore::clear()
{
    m_slots.clear();
    m_hot.clear();
}

// The slot is added before touch, which may cool an older page and looks slots up by index.
void PageStore::append(std::unique_ptr<PageDisplayList> page)
{
    Slot slot;
    slot.page = std::move(page);
    m_slots.push_back(std::move(slot));
    touch(size() - 1);
}

const PageDisplayList& PageStore::at(int index)
{
    if (index < 0 || index >= size())
        throw std::out_of_range("report page not laid out");
    Slot& slot = m_slots[size_t(index)];
    if (slot.released)
        throw std::logic_error("report page was released");
    // The slot keeps its packed bytes and its images, so cooling this page again costs no
    // compression.
    if (!slot.page)
        slot.page = unpackPage(slot.packed, slot.images);
    touch(index);
    return *slot.page;
}

// The emptied slot stays in place, so later pages keep their indexes; at() throws for it from then
// on. An index out of range is ignored.
void PageStore::release(int index)
{
    if (index < 0 || index >= size())
        return;
    Slot& slot = m_slots[size_t(index)];
    slot = Slot();
    slot.released = true;
    m_hot.erase(std::remove(m_hot.begin(), m_hot.end(), index), m_hot.end());
}

// If the limit were 3 and the list 4 5 6, touching 5 would give 4 6 5, and touching 7 would then
// cool 4. kHotPages must be at least 1, or the page at() is about to return would be dropped.
void PageStore::touch(int index)
{
    const auto it = std::find(m_hot.begin(), m_hot.end(), index);
    if (it != m_hot.end())
        m_hot.erase(it);
    m_hot.push_back(index);
    while (int(m_hot.size()) > kHotPages) {
        // Cooled before it is taken off the list, so if packing throws, the page is still listed
        // and still whole.
        cool(m_hot.front());
        m_hot.pop_front();
    }
}

void PageStore::cool(int index)
{
    Slot& slot = m_slots[size_t(index)];
    if (!slot.page)
        return;
    // A page changed after its first packing would lose the change here, since the old bytes are
    // kept.
    if (slot.packed.isEmpty()) { // a page is packed once; unpacked copies are only a cache
        if (!m_compressor)
            m_compressor = std::make_unique<FlateCompressor>(kPackLevel);
        slot.packed = packPage(*slot.page, *m_compressor);
        // Must come before the page is dropped. Image items hold a QImage and cannot be packed as
        // plain bytes; copying them shares the pixels.
        slot.images = slot.page->images;
    }
    slot.page.reset();
}

size_t PageStore::approximateBytes() const
{
    size_t bytes = m_slots.capacity() * sizeof(Slot);
    for (const Slot& slot : m_slots) {
        // A hot page that was packed before counts twice, as it holds both forms.
        if (slot.page)
            bytes += slot.page->approximateBytes();
        bytes += size_t(slot.packed.capacity());
    }
    return bytes;
}

} // namespace r14::report
