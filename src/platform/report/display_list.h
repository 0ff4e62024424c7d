#pragma once
// A laid-out page as a display list: what to draw, in points from the paper's top-left
// corner, with no reference to the report or its data. Painters replay it in layers: box
// fills (in order), images, strokes (box outlines and lines), then texts, so a cell's fill
// never hides the text of a neighbour.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QString>
#include <vector>

namespace r14::report {

struct TextRun
{
    QPointF baseline;   // left end of the baseline
    float width = 0;    // advance width of the text, as laid out
    quint16 font = 0;   // index into the document's FontTable
    QRgb color = 0xff000000;
    QString text;
};

struct BoxItem
{
    QRectF rect;
    QRgb fill = 0;      // alpha 0: no fill
    QRgb pen = 0;       // alpha 0: no outline
    float penWidth = 0;
};

struct LineItem
{
    QPointF from;
    QPointF to;
    float width = 0.75f;
    QRgb color = 0xff000000;
};

struct ImageItem
{
    QRectF rect;
    QImage image;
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
};

struct PageDisplayList
{
    QSizeF size;        // paper size in points
    int pageNumber = 0; // 1-based
    std::vector<BoxItem> boxes;
    std::vector<LineItem> lines;
    std::vector<ImageItem> images;
    std::vector<TextRun> texts;
    std::vector<PageVariableItem> pageVariables;

    size_t approximateBytes() const;
};

// "Página N de M" and friends, in the engine's wording.
QString pageVariableText(PageVariableItem::Kind kind, int page, int pageCount);

} // namespace r14::report
