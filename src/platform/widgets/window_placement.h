#pragma once
// Where the library's windows open: centred on the window they open over, or on the screen.
//
// The library's windows belong to an owner window that is never shown, so Qt's own placement
// (centred on the parent) put them near the top left corner. Call centreOnOpener(window) right
// before the window shows; it moves the window (its frame included) over the centre of the
// application's active window when that is another visible window (the host's window for the
// report window, the report window for a lookup), else over the centre of the screen the mouse
// is on, and keeps it inside that screen's free area.

class QWidget;

namespace r14::widgets {

void centreOnOpener(QWidget* window);

} // namespace r14::widgets
