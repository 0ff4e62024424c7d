#pragma once
// Replays a page's display list on a QPainter whose user space is points from the paper's
// top-left corner (a 72 dpi device, or a painter scaled to one). Outlines and lines are
// batched into one path per pen, so a page of cell frames costs a few path operations.

#include "platform/report/display_list.h"
#include "platform/report/font_table.h"

class QPainter;

namespace r14::report {

class PagePainter
{
public:
    static void paint(QPainter& painter, const PageDisplayList& page, const FontTable& fonts, int pageCount);
};

} // namespace r14::report
