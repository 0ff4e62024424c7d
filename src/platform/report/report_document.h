#pragma once
// One production of a report: its pages as display lists, laid out on demand and kept (the
// ones not used lately packed small, see PageStore), so paging back never lays a page out
// again. The report's before-print handler runs once when
// the production starts. When the report prints the page count, a first pass counts the pages
// (no texts formatted) so "Página N de M" is right from page 1; pages are then laid out only as
// far as they are asked for.
//
//   ReportDocument doc(report);
//   doc.start();
//   while (doc.ensurePage(i)) { paint(doc.page(i)); ++i; }
//
// Errors of handlers or data pass through as exceptions from start() and ensurePage().

#include "platform/report/font_table.h"
#include "platform/report/page_store.h"
#include "platform/report/paginator.h"

#include <functional>

namespace r14::report {

// Called while pages are laid out: pages done so far and the page count (0 while unknown).
using ProgressCallback = std::function<void(int pagesDone, int pageCount)>;

class ReportDocument
{
public:
    explicit ReportDocument(Report& report);
    ~ReportDocument();

    Report& report() { return m_report; }
    FontTable& fonts() { return m_fonts; }
    const FontTable& fonts() const { return m_fonts; }

    // Starts (or restarts) a production; drops every page laid out before.
    // `firstPageAhead`, when given and the pages are to be counted, receives page 1 laid out
    // before the count, for a viewer to paint on another thread while the count runs here. It
    // is laid out again after the count, when handlers may have left the report otherwise:
    // only a page(0) equal to it may stand for it.
    using FirstPageCallback = std::function<void(std::unique_ptr<PageDisplayList>)>;
    void start(const ProgressCallback& progress = {}, const FirstPageCallback& firstPageAhead = {});
    bool isStarted() const { return m_paginator != nullptr; }

    // Lays out until page `index` (0-based) exists or the report ends; whether it exists.
    bool ensurePage(int index);
    // Lays out at most `maxPages` more pages; whether more remain.
    bool layoutMore(int maxPages);
    void layoutAll(const ProgressCallback& progress = {});

    bool isComplete() const { return m_paginator && m_paginator->isDone(); }
    int pagesLaidOut() const { return m_pages.size(); }
    bool pageCountKnown() const { return m_knownCount > 0 || isComplete(); }
    // The page count when known, else the pages laid out so far.
    int pageCount() const;
    // Layout progress as a fraction of the records, for status texts.
    double progress() const;

    // A page already laid out (call ensurePage first); throws for a released page. The
    // reference holds until other pages are asked for (PageStore::at).
    const PageDisplayList& page(int index);
    // Drops a page's display list (streaming output keeps memory flat).
    void releasePage(int index);
    size_t approximateBytes() const;

    // The outline the report asks for (Report::setOutline), as far as the pages are laid out:
    // complete once the production is.
    struct OutlineEntry
    {
        int level; // 0 for the outermost group of the outline
        int page;  // 0-based
        QString title;
    };
    const std::vector<OutlineEntry>& outline() const { return m_outline; }

private:
    void collect();
    void recordOutline();

    Report& m_report;
    FontTable m_fonts;
    std::unique_ptr<Paginator> m_paginator;
    PageStore m_pages;
    QDateTime m_printTime;
    int m_knownCount = 0;
    std::vector<OutlineEntry> m_outline;
};

} // namespace r14::report
