#pragma once
// Replays a page's display list on a QPainter whose user space is points from the paper's
// top-left corner (a 72 dpi device, or a painter scaled to one). Outlines and lines are
// batched into one path per pen, so a page of cell frames costs a few path operations.

#include "platform/report/display_list.h"
#include "platform/report/font_table.h"

#include <vector>

class QFont;
class QPainter;

namespace r14::report {

class PagePainter
{
public:
    static void paint(QPainter& painter, const PageDisplayList& page, const FontTable& fonts, int pageCount);

    // The two layers of paint() apart. The body needs only fonts, one per index of the
    // document's table: a thread other than the one laying out paints with fonts made for it
    // (FontTable::makeFont), as the table may grow meanwhile. The page numbers go on top.
    static void paintBody(QPainter& painter, const PageDisplayList& page, const FontTable& fonts);
    static void paintBody(QPainter& painter, const PageDisplayList& page, const std::vector<QFont>& fonts);
    static void paintPageVariables(QPainter& painter, const PageDisplayList& page, const FontTable& fonts,
                                   int pageCount);
};

} // namespace r14::report
