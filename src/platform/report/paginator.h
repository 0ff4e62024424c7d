#pragma once
// Lays a report out into pages, one record at a time, so a caller can stop as soon as the
// page it needs exists (the viewer shows page 1 while the rest is still being laid out).
//
// What it does: page header and footer on every page; title first; nested groups with header
// and footer per break, keep-together, new page per break and headers reprinted on
// continuation pages; detail bands grown by wrapping memos with their frames stretched;
// totals; the summary, and sub-reports inside bands (kept together on one page when they fit).
// Band before-print handlers run each time their band is about to print. A band taller than
// a whole page is printed anyway and runs off the page rather than looping.
//
// With emitPages off it only counts pages (no texts are formatted except the memos that decide
// heights): the first pass of a report that prints "page N of M".

#include "platform/report/calc_set.h"
#include "platform/report/display_list.h"
#include "platform/report/field_text_cache.h"
#include "platform/report/font_table.h"
#include "platform/report/page_rules.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace r14::report {

class Paginator
{
public:
    Paginator(Report& report, FontTable& fonts, bool emitPages, const QDateTime& printTime);
    ~Paginator();

    // Lays out the next record (or the start, or the end). Returns false once the report is
    // complete. Handlers' exceptions pass through.
    bool step();
    bool isDone() const { return m_phase == Phase::Done; }
    // Pages completed so far, including those already taken.
    int pagesCompleted() const { return m_pagesCompleted; }
    // Hands over the pages completed since the last call (empty when not emitting).
    std::vector<std::unique_ptr<PageDisplayList>> takePages();
    int rowsDone() const { return m_flow.row; }
    // Told each time a group of the main report starts: the group's index, its first record
    // and the 0-based page its header is placed on (hidden headers too).
    using GroupStartHook = std::function<void(int group, int row, int page)>;
    void setGroupStartHook(GroupStartHook hook) { m_groupStart = std::move(hook); }
    int rowCount() const { return m_flow.rows; }

private:
    struct Flow
    {
        Report* report = nullptr;
        const DataPipeline* data = nullptr;
        int rows = 0;
        int row = 0;      // next record to lay out
        int lastRow = -1; // last record laid out
        double xOffset = 0;
        CalcSet calcs;
        std::vector<int> groupColumns;
        struct Field
        {
            int column = -1;
            FieldTextCache texts;
        };
        std::unordered_map<const Element*, Field> fields;
    };
    // The lines of a memo, or of a word-wrapping text that needs more than one line, and how
    // far that text moves what is below it.
    struct MemoText
    {
        const DbText* element;
        QString text;                   // owns the characters the lines view
        std::vector<QStringView> lines;
        double grow = 0;                // the wrapping text's further lines (0 for a memo)
    };
    enum class Phase { Start, Rows, End, Done };

    void initFlow(Flow& flow, Report& report, double xOffset);
    void processRow(Flow& flow, int row, bool reprintMain);
    void closeGroups(Flow& flow, int fromLevel, int row, bool reprintMain);
    // The footers that print after `row` (those of every group whose last record it is).
    double closingFootersHeight(Flow& flow, int row);
    void runWholeFlow(Flow& flow);
    // Fires the band's handler and prints it at the cursor, starting a new page first when it
    // does not fit; reprint is how many outer groups of the main report reprint their headers.
    void placeBand(Flow& flow, const Band& band, int row, int reprint);
    void placeBandWithSubReport(Flow& flow, const Band& band, const SubReport& sub, int row, int reprint);
    double bandHeight(Flow& flow, const Band& band, int row, std::vector<MemoText>* memos);
    double subReportHeight(const SubReport& sub);
    double groupHeight(Flow& flow, int level, int row);
    void emitBand(Flow& flow, const Band& band, int row, double y, double height,
                  const std::vector<MemoText>& memos);
    // How a text meets a box too narrow for it: a text ends with an ellipsis; a number keeps
    // its size and grows over the free room beside its box (up to the nearest text, rule or
    // band edge on its line), shrinks only as far as that room demands (down to 5 pt) and then
    // runs leftwards, never losing a digit; an auto-sizing text grows over the empty room
    // beside it and is elided where that room ends.
    enum class TextFit { Elide, Number, Grow };
    void emitText(const TextElement& e, QStringView text, double x, double y, double w, TextFit fit,
                  size_t bandFirstRun);
    // A number wider than its box, waiting for the band's other texts.
    struct Overflow
    {
        const TextElement* element;
        QString text;
        double x, y, w;
    };
    // The free room, left and right, on the line of an overflowing number of a band laid out at
    // (bandLeft, bandTop).
    std::pair<double, double> numberRoom(const Band& band, double bandLeft, double bandTop, double height, double grow,
                                         const std::vector<MemoText>& memos, size_t bandFirstRun,
                                         const Overflow& o);
    void placeNumber(const Overflow& o, std::pair<double, double> room);
    QString elide(int font, QStringView text, double width) const;
    // The box a shape or line covers in a band laid out at (bandLeft, bandTop), moved down by
    // `shift` under a wrapping text.
    QRectF spanRect(const PenElement& e, double bandLeft, double bandTop, double bandHeight, double grow,
                    double shift) const;
    // Prints the lines measured for a memo or a wrapping text; false when it has none there
    // (a wrapping text that fits its line prints as any text).
    bool emitLines(const DbText& e, const std::vector<MemoText>& memos, double x, double top, double w,
                   size_t bandFirstRun);
    void addFill(const QRectF& r, QRgb fill);
    // The headers reprinted on a new page are those of `row` of the main report, the record
    // whose band moves there (the last record of a group for its footers, not the next
    // group's first); -1 takes the record being laid out.
    void startPage(int reprint, int row = -1);
    void finishPage();
    void newPage(int reprint, int row = -1);
    // A field's value in the record, as its display format shows it.
    FieldTextCache::Text fieldText(Flow& flow, const Element& e, const QString& field, const QString& format,
                                   bool blankWhenZero, int row);
    // Lines of a memo's text, measured once per text: a memo column repeats a few texts.
    int memoLineCount(int font, const QString& text, double width, bool words);
    // How far the further lines of the band's wrapping texts above an element move it down.
    static double shiftBelow(const Element& e, const std::vector<MemoText>& memos);
    int fontIndex(const FontSpec& spec);

    Report& m_report;
    FontTable& m_fonts;
    bool m_emit;
    QDateTime m_printTime;
    QLocale m_locale; // captured once: constructing QLocale() per value is measurable
    Phase m_phase = Phase::Start;
    Flow m_flow;
    Flow* m_continuedFlow = nullptr; // a sub-report being laid out, whose title a new page repeats
    struct MemoLinesKey
    {
        int font;
        double width;
        bool words;
        QString text;
        bool operator==(const MemoLinesKey&) const = default;
    };
    struct MemoLinesHash
    {
        size_t operator()(const MemoLinesKey& k) const { return qHashMulti(0, k.font, k.width, k.words, k.text); }
    };
    std::unordered_map<MemoLinesKey, int, MemoLinesHash> m_memoLines;
    // The texts measured last, by their storage: a memo's text is mostly its column's own
    // shared string, so it is found without hashing its characters. Holding the text keeps
    // its block from being freed and used for another one while it is here.
    struct RecentMemo
    {
        QString text;
        int font = -1;
        double width = 0;
        bool words = false;
        int lines = 0;
    };
    static constexpr size_t kRecentMemos = 64;
    std::array<RecentMemo, kRecentMemos> m_recentMemos;

    double m_pageW = 0, m_pageH = 0, m_left = 0, m_top = 0, m_bottom = 0, m_bandWidth = 0;
    double m_y = 0;
    double m_flowLeft = 0; // left edge of the band being laid out
    double m_bodyTop = 0;
    double m_bodyBottom = 0;
    bool m_pageHasBody = false;
    GroupStartHook m_groupStart;
    bool m_inPageFrame = false; // printing the page header, footer or reprinted headers
    int m_pagesCompleted = 0;
    std::unique_ptr<PageDisplayList> m_page;
    PageRules m_rules; // the current page's outlines and lines, merged when it is finished
    std::vector<Overflow> m_overflow; // the band's numbers wider than their boxes
    std::vector<std::unique_ptr<PageDisplayList>> m_done;
    // Sizes of the last page, to reserve the next one's lists in one allocation each.
    size_t m_textHint = 64, m_boxHint = 64, m_lineHint = 16, m_charHint = 1024;
};

} // namespace r14::report
