/*
 * Keeps each page as one folded byte string and answers searches from it. build() lays a page's
 * runs end to end, one byte a character and a newline after each run, and notes where each run
 * starts. key() folds a typed text by the same rule, so a search compares bytes. pageHolds()
 * answers yes or no, and runsHolding() turns the offsets found back into run indexes.
 */
#include "platform/report/page_text_index.h"

#include <algorithm>

namespace r14::report {

namespace {

// Stands for a character beyond Latin-1 in the kept texts: no typed text holds it.
constexpr char kForeign = '\x01';

// Folds one character as a case-insensitive comparison does, when it stays within Latin-1.
inline bool foldLatin1(QChar c, char& out)
{
    const QChar folded = c.toCaseFolded();
    // The folded character is tested, not the one given: the Kelvin sign folds to a plain k and
    // passes, while the micro sign folds to a Greek letter and fails.
    if (folded.unicode() > 0xff)
        return false;
    out = char(folded.unicode());
    return true;
}

} // namespace

void PageTextIndex::clear()
{
    m_pages.clear();
    m_built = false;
}

void PageTextIndex::build(ReportDocument& document, const ProgressCallback& progress)
{
    clear();
    const int pages = document.pagesLaidOut();
    m_pages.resize(size_t(pages));
    for (int p = 0; p < pages; ++p) {
        const PageDisplayList& list = document.page(p);
        Page& page = m_pages[size_t(p)];
        page.runStarts.reserve(list.texts.size());
        qsizetype size = 0;
        for (const TextRun& run : list.texts)
            size += qsizetype(run.length) + 1;
        page.text.reserve(size);
        for (const TextRun& run : list.texts) {
            page.runStarts.push_back(quint32(page.text.size()));
            for (QChar c : list.text(run)) {
                char b;
                // A newline inside a run becomes the foreign byte too, so that newlines mark
                // nothing but the ends of runs.
                page.text.append(foldLatin1(c, b) && b != '\n' ? b : kForeign);
            }
            page.text.append('\n');
        }
        if (progress)
            progress(p + 1, pages);
    }
    // Set last: an exception from page() or progress leaves isBuilt() false.
    m_built = true;
}

QByteArray PageTextIndex::key(QStringView typed)
{
    QByteArray key;
    key.reserve(typed.size());
    for (QChar c : typed) {
        char b;
        if (!foldLatin1(c, b) || b == '\n' || b == kForeign)
            return {};
        key.append(b);
    }
    return key;
}

bool PageTextIndex::pageHolds(int page, const QByteArray& key) const
{
    return !key.isEmpty() && m_pages[size_t(page)].text.contains(key);
}

std::vector<int> PageTextIndex::runsHolding(int page, const QByteArray& key) const
{
    std::vector<int> runs;
    if (key.isEmpty())
        return runs;
    const Page& p = m_pages[size_t(page)];
    for (qsizetype at = p.text.indexOf(key); at >= 0;) {
        // The last start not beyond the match is its run. With starts 0, 4 and 9, a match at 5 has
        // 9 as the first greater start, index 2, so it lies in run 1.
        const auto run = int(std::upper_bound(p.runStarts.begin(), p.runStarts.end(), quint32(at))
                             - p.runStarts.begin())
            - 1;
        runs.push_back(run);
        // On to the next run: a run is listed once however often it holds the text.
        const size_t next = size_t(run) + 1;
        if (next >= p.runStarts.size())
            break;
        at = p.text.indexOf(key, p.runStarts[next]);
    }
    return runs;
}

int PageTextIndex::countRunsHolding(const QByteArray& key) const
{
    int count = 0;
    for (int p = 0; p < pageCount(); ++p)
        if (pageHolds(p, key))
            count += int(runsHolding(p, key).size());
    return count;
}

size_t PageTextIndex::approximateBytes() const
{
    size_t bytes = 0;
    for (const Page& p : m_pages)
        bytes += size_t(p.text.capacity()) + p.runStarts.capacity() * sizeof(quint32);
    return bytes;
}

} // namespace r14::report
