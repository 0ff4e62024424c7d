/*
 * Paints a printer glyph with QPainter at four pixel sizes and gathers the pixmaps in one QIcon,
 * which picks among them by the size requested.
 */
#include "forms/toolbar_icons.h"

#include <QPainter>
#include <QPixmap>

namespace r14::forms {

namespace {

QPixmap drawPrinter(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shapes below are laid out on a 32 x 32 grid; at size 16 the factor is 0.5, so the
    // 26-wide body covers 13 pixels.
    painter.scale(size / 32.0, size / 32.0);
    const QPen outline(QColor(0x30, 0x30, 0x40), 1.5);
    painter.setPen(outline);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(9, 3, 14, 9)); // paper going in
    painter.setBrush(QColor(0x70, 0x78, 0x88));
    painter.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2); // body
    painter.setBrush(QColor(0x40, 0xc0, 0x40));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(24, 14, 3, 3)); // power light
    painter.setPen(outline);
    painter.setBrush(Qt::white);
    // Painted after the body so that it covers the body's lower edge.
    painter.drawRect(QRectF(8, 19, 16, 10)); // printed sheet
    painter.drawLine(QPointF(11, 23), QPointF(21, 23));
    painter.drawLine(QPointF(11, 26), QPointF(18, 26));
    return pixmap;
}

} // namespace

QIcon printerIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(drawPrinter(size));
    return icon;
}

} // namespace r14::forms
