/*
 * Draws a page in layers: fills, images, lines and texts, then the page numbers on top. Both
 * paintBody overloads share one template and differ only in where a font index is looked up. Page
 * numbers are worded and measured while painting, because their text depends on the page count
 * passed in. Each layer function saves the painter's state and restores it at the end.
 */
#include "platform/report/page_painter.h"

#include <QPainter>
#include <QPainterPath>

namespace r14::report {

namespace {

struct PenPath
{
    QRgb color;
    float width;
    QPainterPath path;
};

// The reference holds only until the next call, which may grow the vector. Pens keep the order of
// their first use: for red, black, red, both red lines are drawn before the black one.
QPainterPath& pathFor(std::vector<PenPath>& paths, QRgb color, float width)
{
    for (PenPath& p : paths) {
        if (p.color == color && p.width == width)
            return p.path;
    }
    paths.push_back({color, width, QPainterPath()});
    return paths.back().path;
}

// Sets a text's font and colour on the painter when they change.
class TextPen
{
public:
    // Remembers only what it set itself, so nothing else may change the painter's font while one
    // is in use.
    explicit TextPen(QPainter& painter) : m_painter(painter) {}

    template <class FontOf>
    void operator()(int f, QRgb c, FontOf fontOf)
    {
        if (f != m_font) {
            m_font = f;
            m_painter.setFont(fontOf(f));
        }
        // The pen is checked too, because the fills leave NoPen and the lines a wide pen; a first
        // text whose colour equals the starting 0 would otherwise be drawn with those.
        if (c != m_color || m_painter.pen().style() == Qt::NoPen || m_painter.pen().widthF() != 0) {
            m_color = c;
            m_painter.setPen(QPen(QColor::fromRgba(c), 0));
        }
    }

private:
    QPainter& m_painter;
    int m_font = -1;
    QRgb m_color = 0;
};

// Texts are drawn with whatever font source the caller has: the document's table on the
// thread that lays out, or fonts made for another thread.
template <class FontOf>
void paintBodyWith(QPainter& painter, const PageDisplayList& page, FontOf fontOf)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);

    // Fills, in order.
    painter.setPen(Qt::NoPen);
    QRgb brush = 0;
    for (const BoxItem& b : page.boxes) {
        if (b.fill != brush) {
            brush = b.fill;
            painter.setBrush(QColor::fromRgba(brush));
        }
        painter.drawRect(b.rect());
    }
    painter.setBrush(Qt::NoBrush);

    for (const ImageItem& img : page.images)
        painter.drawImage(img.rect, img.image);

    // Lines: one path per pen.
    std::vector<PenPath> paths;
    for (const LineItem& l : page.lines) {
        QPainterPath& p = pathFor(paths, l.color, l.width);
        p.moveTo(l.from);
        p.lineTo(l.to);
    }
    for (const PenPath& p : paths) {
        QPen pen(QColor::fromRgba(p.color), p.width);
        // Flat caps end a line exactly at its end points. PageRules already runs outline edges
        // half a pen past the corners, and square caps would add another half.
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawPath(p.path);
    }

    // Texts.
    TextPen use(painter);
    for (const TextRun& t : page.texts) {
        use(t.font, t.color, fontOf);
        painter.drawText(t.baseline(), page.textRef(t));
    }
    painter.restore();
}

} // namespace

void PagePainter::paint(QPainter& painter, const PageDisplayList& page, const FontTable& fonts, int pageCount)
{
    paintBody(painter, page, fonts);
    paintPageVariables(painter, page, fonts, pageCount);
}

void PagePainter::paintBody(QPainter& painter, const PageDisplayList& page, const FontTable& fonts)
{
    paintBodyWith(painter, page, [&](int f) -> const QFont& { return fonts.font(f); });
}

void PagePainter::paintBody(QPainter& painter, const PageDisplayList& page, const std::vector<QFont>& fonts)
{
    // at() throws when the caller made fewer fonts than the page's indexes need.
    paintBodyWith(painter, page, [&](int f) -> const QFont& { return fonts.at(size_t(f)); });
}

void PagePainter::paintPageVariables(QPainter& painter, const PageDisplayList& page, const FontTable& fonts,
                                     int pageCount)
{
    if (page.pageVariables.empty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    TextPen use(painter);
    for (const PageVariableItem& v : page.pageVariables) {
        const QString text = pageVariableText(v.kind, page.pageNumber, pageCount);
        const double tw = fonts.textWidth(v.font, text);
        // Left is the fallback for other alignments. For a box from 100 to 150 and a text 20 wide,
        // right starts at 130 and centre at 115. A text wider than the box sticks out, as nothing
        // clips it.
        double x = v.box.left();
        if (v.align == quint8(TextAlign::Right))
            x = v.box.right() - tw;
        else if (v.align == quint8(TextAlign::Center))
            x = v.box.left() + (v.box.width() - tw) / 2;
        use(v.font, v.color, [&](int f) -> const QFont& { return fonts.font(f); });
        // drawText takes the baseline, so the ascent is added to put the text's top at the box's
        // top.
        painter.drawText(QPointF(x, v.box.top() + fonts.ascent(v.font)), text);
    }
    painter.restore();
}

} // namespace r14::report
