#pragma once
// A laid-out page as a display list: what to draw, in points from the paper's top-left
// corner, with no reference to the report or its data. Painters replay it in layers: box
// fills (in order), images, lines (square-ended, so outlines meet at their corners), then
// texts, so a cell's fill never hides the text of a neighbour.

#include "platform/report/page_memory.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QString>
#include <QStringView>
#include <memory_resource>
#include <vector>

namespace r14::report {

// One line of text. Its characters live in the page's text pool, so a page of a few hundred
// texts costs one allocation for them instead of one each; 28 bytes a run.
struct TextRun
{
    float x = 0;        // left end of the baseline
    float y = 0;
    float width = 0;    // advance width of the text, as laid out
    quint32 offset = 0; // first character in PageDisplayList::textPool
    quint32 length = 0;
    QRgb color = 0xff000000;
    quint16 font = 0;   // index into the document's FontTable

    QPointF baseline() const { return {x, y}; }
    bool operator==(const TextRun&) const = default;
};

// A filled rectangle; single-precision geometry keeps it at 20 bytes (a dense page holds
// hundreds), a ten-thousandth of a point on an A3 page. Outlines are lines: the layout merges
// the edges that neighbouring frames share into one rule.
struct BoxItem
{
    BoxItem() = default;
    BoxItem(const QRectF& r, QRgb fillColor)
        : x(float(r.x())), y(float(r.y())), w(float(r.width())), h(float(r.height())), fill(fillColor)
    {
    }
    float x = 0, y = 0, w = 0, h = 0;
    QRgb fill = 0;

    QRectF rect() const { return {x, y, w, h}; }
    bool operator==(const BoxItem&) const = default;
};

struct LineItem
{
    QPointF from;
    QPointF to;
    float width = 0.75f;
    QRgb color = 0xff000000;
    bool operator==(const LineItem&) const = default;
};

struct ImageItem
{
    QRectF rect;
    QImage image;
    bool operator==(const ImageItem&) const = default;
};

// A page number or page count, whose text is known only when the page is painted.
struct PageVariableItem
{
    enum Kind : quint8 { PageNumber, PageCount, PageNofM };
    QRectF box;         // the element's box; text sits on box.top() + ascent
    quint16 font = 0;
    quint8 align = 0;   // TextAlign
    Kind kind = PageNofM;
    QRgb color = 0xff000000;
    bool operator==(const PageVariableItem&) const = default;
};

// The lists that a long report holds by the hundred thousand live in pageMemory(); a copy of
// a page takes the default heap.
struct PageDisplayList
{
    QSizeF size;        // paper size in points
    int pageNumber = 0; // 1-based
    std::pmr::vector<BoxItem> boxes{pageMemory()};
    std::pmr::vector<LineItem> lines{pageMemory()};
    std::vector<ImageItem> images;
    std::pmr::vector<TextRun> texts{pageMemory()};
    std::pmr::vector<char16_t> textPool{pageMemory()}; // the characters of every text run, back to back
    std::vector<PageVariableItem> pageVariables;

    // Appends a run whose characters are `chars` (its offset and length are set here).
    void addText(TextRun run, QStringView chars)
    {
        run.offset = quint32(textPool.size());
        run.length = quint32(chars.size());
        textPool.insert(textPool.end(), chars.utf16(), chars.utf16() + chars.size());
        texts.push_back(run);
    }
    QStringView text(const TextRun& run) const { return QStringView(textPool.data() + run.offset, qsizetype(run.length)); }
    // The run's text as a QString sharing the pool's characters (no copy): for APIs that take a
    // QString; valid while this page lives unchanged.
    QString textRef(const TextRun& run) const
    {
        return QString::fromRawData(reinterpret_cast<const QChar*>(textPool.data() + run.offset), qsizetype(run.length));
    }

    size_t approximateBytes() const;
    // The same drawing: every item equal, in the same order.
    bool operator==(const PageDisplayList&) const = default;
};

// "Página N de M" and friends, in the engine's wording.
QString pageVariableText(PageVariableItem::Kind kind, int page, int pageCount);

} // namespace r14::report
