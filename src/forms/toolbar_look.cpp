#include "forms/toolbar_look.h"

#include <QPalette>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace r14::forms {

namespace {

constexpr int kGlyphSide = 16;

// How tall a glyph `button` has room for. The style gives a glyph above its caption its own
// height and 4 pixels, the caption the rest, and cuts off what of the caption's line (ascent
// and descent: the "p" of "Imprime") does not fit there.
int glyphSide(const QToolButton& button)
{
    if (button.toolButtonStyle() != Qt::ToolButtonTextUnderIcon)
        return kGlyphSide;
    const int room = button.height() - 4 - button.fontMetrics().height();
    return std::clamp(room, kGlyphSide / 2, kGlyphSide);
}

} // namespace

void applyToolBarLook(QWidget* bar)
{
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, Qt::white);
    bar->setPalette(palette);
    bar->setAutoFillBackground(true);
    bar->setStyleSheet(QStringLiteral("QToolButton { color: navy; font-weight: bold; }\n"
                                      "QToolButton:disabled { color: gray; }"));
    for (QToolButton* button : bar->findChildren<QToolButton*>()) {
        const int side = glyphSide(*button);
        button->setIconSize(QSize(side, side));
    }
}

} // namespace r14::forms
