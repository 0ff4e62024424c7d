#include "forms/toolbar_look.h"

#include <QPalette>
#include <QToolButton>
#include <QWidget>

namespace r14::forms {

void applyToolBarLook(QWidget* bar)
{
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, Qt::white);
    bar->setPalette(palette);
    bar->setAutoFillBackground(true);
    bar->setStyleSheet(QStringLiteral("QToolButton { color: navy; font-weight: bold; }\n"
                                      "QToolButton:disabled { color: gray; }"));
    for (QToolButton* button : bar->findChildren<QToolButton*>())
        button->setIconSize(QSize(16, 16));
}

} // namespace r14::forms
