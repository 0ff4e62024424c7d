#pragma once
// The laid-out pages of one production, in page order. A viewer keeps a long report's pages
// for paging back and finding text, and a display list takes about 27 KB a page: 280 MB for
// a month's 10,000 pages. So only the pages used last are kept as display lists; the others
// are kept packed (their lists back to back, compressed, about a tenth of the size) and
// unpacked again when asked for, in well under a millisecond.
//
// A reference from at() stays valid until `kHotPages` other pages have been asked for or
// added: use one page at a time.

#include "platform/report/display_list.h"

#include <QByteArray>

#include <deque>
#include <memory>
#include <vector>

namespace r14::report {

class FlateCompressor;

class PageStore
{
public:
    static constexpr int kHotPages = 8;
    // Pages are packed on the thread that lays them out: a fast level, since a page is packed
    // once and slower levels barely shrink it further.
    static constexpr int kPackLevel = 1;

    PageStore();
    ~PageStore();
    PageStore(const PageStore&) = delete;
    PageStore& operator=(const PageStore&) = delete;

    void append(std::unique_ptr<PageDisplayList> page);
    int size() const { return int(m_slots.size()); }
    void clear();

    // Throws std::out_of_range for a page not added, std::logic_error for a released one.
    const PageDisplayList& at(int index);
    // Drops a page for good (streaming output keeps nothing it has written).
    void release(int index);

    // Bytes held: display lists and packed pages.
    size_t approximateBytes() const;

private:
    struct Slot
    {
        std::unique_ptr<PageDisplayList> page; // while hot
        QByteArray packed;                     // once it was cooled
        std::vector<ImageItem> images;         // stay as they are: QImage shares its pixels
        bool released = false;
    };
    void touch(int index);
    void cool(int index);

    std::vector<Slot> m_slots;
    std::deque<int> m_hot; // pages kept as display lists, the one used last at the back
    std::unique_ptr<FlateCompressor> m_compressor;
};

// A page's display list in a compressed byte form and back (its images aside: they are
// returned separately and given back to unpackPage).
QByteArray packPage(const PageDisplayList& page, FlateCompressor& compressor);
std::unique_ptr<PageDisplayList> unpackPage(const QByteArray& packed, std::vector<ImageItem> images);

} // namespace r14::report
