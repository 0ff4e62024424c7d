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

QPainterPath& pathFor(std::vector<PenPath>& paths, QRgb color, float width)
{
    for (PenPath& p : paths) {
        if (p.color == color && p.width == width)
            return p.path;
    }
    paths.push_back({color, width, QPainterPath()});
    return paths.back().path;
}

} // namespace

void PagePainter::paint(QPainter& painter, const PageDisplayList& page, const FontTable& fonts, int pageCount)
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
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawPath(p.path);
    }

    // Texts.
    int font = -1;
    QRgb color = 0;
    auto use = [&](int f, QRgb c) {
        if (f != font) {
            font = f;
            painter.setFont(fonts.font(f));
        }
        if (c != color || painter.pen().style() == Qt::NoPen || painter.pen().widthF() != 0) {
            color = c;
            painter.setPen(QPen(QColor::fromRgba(c), 0));
        }
    };
    for (const TextRun& t : page.texts) {
        use(t.font, t.color);
        painter.drawText(t.baseline(), page.textRef(t));
    }
    for (const PageVariableItem& v : page.pageVariables) {
        const QString text = pageVariableText(v.kind, page.pageNumber, pageCount);
        const double tw = fonts.textWidth(v.font, text);
        double x = v.box.left();
        if (v.align == quint8(TextAlign::Right))
            x = v.box.right() - tw;
        else if (v.align == quint8(TextAlign::Center))
            x = v.box.left() + (v.box.width() - tw) / 2;
        use(v.font, v.color);
        painter.drawText(QPointF(x, v.box.top() + fonts.ascent(v.font)), text);
    }
    painter.restore();
}

} // namespace r14::report
