#include "forms/toolbar_icons.h"

#include <QPainter>
#include <QPixmap>

namespace r14::forms {

namespace {

const QPen kOutline(QColor(0x30, 0x30, 0x40), 1.5);

// On a 32-unit square, outline pen and white brush set.
void drawPrinter(QPainter& painter)
{
    painter.drawRect(QRectF(9, 3, 14, 9)); // paper going in
    painter.setBrush(QColor(0x70, 0x78, 0x88));
    painter.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2); // body
    painter.setBrush(QColor(0x40, 0xc0, 0x40));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(24, 14, 3, 3)); // power light
    painter.setPen(kOutline);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(8, 19, 16, 10)); // printed sheet
    painter.drawLine(QPointF(11, 23), QPointF(21, 23));
    painter.drawLine(QPointF(11, 26), QPointF(18, 26));
}

// A sheet with a folded corner and a red band across it, the common sign of a PDF file.
void drawPdf(QPainter& painter)
{
    const QPointF sheet[] = {{6, 2}, {20, 2}, {26, 8}, {26, 30}, {6, 30}};
    painter.drawPolygon(sheet, 5);
    painter.drawPolyline(QPolygonF({{20, 2}, {20, 8}, {26, 8}})); // the fold
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xc8, 0x20, 0x20));
    painter.drawRect(QRectF(3, 14, 20, 9));
    painter.setPen(QPen(Qt::white, 1.6));
    // "P", "D", "F" as strokes: no font to fall back on at 16 pixels.
    painter.drawPolyline(QPolygonF({{6, 21}, {6, 16}, {8.5, 16}, {8.5, 18.5}, {6, 18.5}}));
    painter.drawPolyline(
        QPolygonF({{11, 16}, {11, 21}, {12.5, 21}, {14, 19.5}, {14, 17.5}, {12.5, 16}, {11, 16}}));
    painter.drawPolyline(QPolygonF({{20, 16}, {17, 16}, {17, 21}}));
    painter.drawLine(QPointF(17, 18.5), QPointF(19.5, 18.5));
}

// A page of lines under a magnifying glass: the report looked at on screen.
void drawPreview(QPainter& painter)
{
    const QPointF sheet[] = {{5, 2}, {19, 2}, {25, 8}, {25, 30}, {5, 30}};
    painter.drawPolygon(sheet, 5);
    painter.drawPolyline(QPolygonF({{19, 2}, {19, 8}, {25, 8}})); // the fold
    for (qreal y : {8.0, 12.0, 16.0})
        painter.drawLine(QPointF(9, y), QPointF(y < 9 ? 16 : 21, y));
    painter.setPen(QPen(QColor(0x30, 0x30, 0x40), 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(23, 25), QPointF(29, 31)); // the handle
    painter.setPen(QPen(QColor(0x20, 0x40, 0x90), 2.5));
    painter.setBrush(QColor(0xc8, 0xdc, 0xf8));
    painter.drawEllipse(QPointF(18, 20), 6.5, 6.5); // the lens
}

QIcon iconOf(void (*draw)(QPainter&))
{
    QIcon icon;
    // 9 for a glyph above its caption on a low tool bar (toolbar_look.h).
    for (int size : {9, 16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 32.0, size / 32.0);
        painter.setPen(kOutline);
        painter.setBrush(Qt::white);
        draw(painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon printerIcon()
{
    return iconOf(drawPrinter);
}

QIcon pdfIcon()
{
    return iconOf(drawPdf);
}

QIcon previewIcon()
{
    return iconOf(drawPreview);
}

} // namespace r14::forms
