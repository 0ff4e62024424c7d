#pragma once
// The texts of a production's pages, kept for finding: one byte string a page, every text run
// of the page folded to lower case and ended by a line break, so a search is a plain byte
// search over a few megabytes instead of unpacking every page and comparing its runs
// case-insensitively. A match never spans two runs, as a typed text holds no line break.
//
//   PageTextIndex index;
//   index.build(document);                         // once the pages are all laid out
//   const QByteArray key = PageTextIndex::key(typed);
//   if (!key.isEmpty() && index.pageHolds(p, key)) ... index.runsHolding(p, key) ...
//
// Texts are kept in Latin-1, which holds every letter of the report's language; a character
// beyond it is kept as a byte nothing typed can match, and a typed text with one (key() is
// then empty) is to be compared run by run.

#include "platform/report/report_document.h"

#include <QByteArray>
#include <vector>

namespace r14::report {

class PageTextIndex
{
public:
    // Reads every page of `document` (all laid out). `progress` gets the pages read so far.
    void build(ReportDocument& document, const ProgressCallback& progress = {});
    void clear();
    bool isBuilt() const { return m_built; }
    int pageCount() const { return int(m_pages.size()); }

    // The folded form of a typed text to search for; empty when it cannot be searched here.
    static QByteArray key(QStringView typed);

    bool pageHolds(int page, const QByteArray& key) const;
    // The runs of `page` (indexes into its texts) that hold `key`, in order, each once.
    std::vector<int> runsHolding(int page, const QByteArray& key) const;
    // Every run of the document that holds `key`.
    int countRunsHolding(const QByteArray& key) const;

    size_t approximateBytes() const;

private:
    struct Page
    {
        QByteArray text;
        std::vector<quint32> runStarts; // offset of each run's text in `text`
    };
    std::vector<Page> m_pages;
    bool m_built = false;
};

} // namespace r14::report
