#pragma once
// Tool-bar glyphs that Qt's standard icons lack and desktop themes may not have: drawn here, so
// every command of a tool bar shows one on every machine.

#include <QIcon>

namespace r14::forms {

// A printer: paper going in on top, the body, the printed sheet coming out.
QIcon printerIcon();
// A sheet marked "PDF".
QIcon pdfIcon();
// A page under a magnifying glass: the report on screen.
QIcon previewIcon();

} // namespace r14::forms
