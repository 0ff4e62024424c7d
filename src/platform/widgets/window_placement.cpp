#include "platform/widgets/window_placement.h"

#include <QApplication>
#include <QCursor>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace r14::widgets {

void centreOnOpener(QWidget* window)
{
    QWidget* opener = QApplication::activeWindow();
    const bool overOpener = opener && opener != window && opener->isVisible()
        && !opener->testAttribute(Qt::WA_DontShowOnScreen);
    QScreen* screen = overOpener ? opener->screen() : QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    const QPoint centre = overOpener ? opener->frameGeometry().center() : free.center();

    // The size the window is about to show with: its layout may grow it, and one never resized
    // takes its size hint when it shows, so both happen now. Before the first show the frame is not known yet; the window's
    // own size stands for it.
    window->ensurePolished();
    if (QLayout* layout = window->layout())
        layout->activate(); // grows the window to what its contents need, as showing would
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    const QSize size = window->frameGeometry().size().expandedTo(window->size());
    QPoint topLeft(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
    topLeft.setX(
        qBound(free.left(), topLeft.x(), qMax(free.left(), free.right() + 1 - size.width())));
    topLeft.setY(
        qBound(free.top(), topLeft.y(), qMax(free.top(), free.bottom() + 1 - size.height())));
    window->move(topLeft);
}

} // namespace r14::widgets
