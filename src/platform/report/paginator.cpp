/*
 * Lays a report out into pages, one record a step. step() starts the first page, takes the records
 * in order, then closes the groups and prints the summary. Body bands go through placeBand(),
 * which measures with bandHeight(), breaks the page when the band would cross m_bodyBottom, and
 * paints with emitBand(). All flows share m_y, the position down the page; a sub-report runs
 * through the same methods with a Flow of its own. finishPage() moves each page to m_done, where
 * takePages() collects it.
 */
#include "platform/report/paginator.h"

#include "platform/report/display_format.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace r14::report {

namespace {

constexpr double kEpsilon = 0.01; // points: rounding of millimetre geometry

double pt(Micro m) { return pointsFromMicro(m); }

QRgb rgbaOrNone(const QColor& c) { return c.isValid() ? c.rgba() : 0; }

constexpr QRgb kPaper = 0xffffffff;
constexpr double kMinNumberSize = 5; // points: a number shrinks no further to fit its cell
constexpr double kBarThickness = 1; // points: a filled bar this thin prints as a rule
constexpr double kRuleGap = 0.5;      // points: the least a number that grows keeps off a rule

bool isTextKind(ElementKind k)
{
    // DbMemo is left out: memo text is painted by emitLines(), so it does not wait for the second
    // pass of emitBand().
    return k == ElementKind::Label || k == ElementKind::DbText || k == ElementKind::DbCalc
        || k == ElementKind::SystemVariable;
}

// Goes by the type of the value, not by its look: digits held in a string are cut with an ellipsis
// like other text, while a value of these types is given more room or a smaller font instead.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The next page's reservation: the largest recent page, slowly forgotten. Pages with a group
// header hold more than plain ones, and growing a list past its reservation copies it and
// leaves half of it unused.
size_t nextHint(size_t hint, size_t used) { return qMax(used, hint - hint / 16); }

} // namespace

// With emitPages false the same layout runs and pages are counted, but no page is built and
// nothing is painted.
Paginator::Paginator(Report& report, FontTable& fonts, bool emitPages, const QDateTime& printTime)
    : m_report(report)
    , m_fonts(fonts)
    , m_emit(emitPages)
    , m_printTime(printTime)
{
    m_pageW = pt(report.pageWidth());
    m_pageH = pt(report.pageHeight());
    const QMarginsF margins = report.marginsMm();
    m_left = pt(microFromMm(margins.left()));
    m_top = pt(microFromMm(margins.top()));
    // Positions run down from the top edge, so the bottom margin becomes a y: on a page 842 points
    // high with a margin of 28, content ends at 814.
    m_bottom = m_pageH - pt(microFromMm(margins.bottom()));
    m_bandWidth = pt(report.printableWidth());
    initFlow(m_flow, report, m_left);
}

Paginator::~Paginator() = default;

// Sets a flow to its first record. A lastRow of -1 means that no record has been printed yet, and
// xOffset is the flow's left edge in points from the left edge of the page.
void Paginator::initFlow(Flow& flow, Report& report, double xOffset)
{
    flow.report = &report;
    flow.data = report.pipeline();
    flow.rows = flow.data ? flow.data->rowCount() : 0;
    flow.row = 0;
    flow.lastRow = -1;
    flow.xOffset = xOffset;
    flow.calcs.collect(report);
    flow.groupColumns.clear();
    // One entry a group, even without data, so that a group's level indexes both lists. The -1
    // entries are not compared, since a flow without data has no rows.
    for (const auto& g : report.groups())
        flow.groupColumns.push_back(flow.data ? flow.data->columnIndex(g->breakField()) : -1);
    flow.fields.clear();
}

std::vector<std::unique_ptr<PageDisplayList>> Paginator::takePages()
{
    // Hands over the finished pages and leaves the list empty; the page still being filled stays
    // in m_page.
    return std::exchange(m_done, {});
}

bool Paginator::step()
{
    switch (m_phase) {
    case Phase::Start:
        startPage(0);
        placeBand(m_flow, m_report.title(), 0, 0);
        m_phase = Phase::Rows;
        return true;
    case Phase::Rows:
        // A report without records comes straight here, so it still prints its title and summary,
        // but no group footers.
        if (m_flow.row >= m_flow.rows) {
            m_phase = Phase::End;
            return true;
        }
        processRow(m_flow, m_flow.row, true);
        ++m_flow.row;
        return true;
    case Phase::End:
        if (m_flow.rows > 0)
            closeGroups(m_flow, 0, m_flow.rows - 1, true);
        // With no records the row is 0, not -1.
        placeBand(m_flow, m_report.summary(), qMax(0, m_flow.rows - 1), 0);
        finishPage();
        m_phase = Phase::Done;
        return false;
    case Phase::Done:
        break;
    }
    return false;
}

// Places one record: finds the outermost group that changes, closes the groups from there inwards,
// decides on a page break, opens their headers, then counts the record and prints the detail. The
// order matters, because footers must show the totals of the groups that end before this record is
// added to them.
void Paginator::processRow(Flow& flow, int row, bool reprintMain)
{
    const auto& groups = flow.report->groups();
    const int count = int(groups.size());
    // A row of a sub-report means nothing to the page header, which reads the main data; -1 lets
    // startPage() choose the main record.
    const int mainRow = &flow == &m_flow ? row : -1;
    int level = count;
    if (row == 0 || flow.lastRow < 0) {
        level = 0;
    } else {
        for (int g = 0; g < count; ++g) {
            // Equal to the last row means equal to the group's first: no break between them.
            if (!flow.data->sameValue(row, flow.lastRow, flow.groupColumns[size_t(g)])) {
                // The outermost change decides. If group 0 changes, group 1 closes and reopens
                // too, even when its own value stays the same.
                level = g;
                break;
            }
        }
    }
    if (level < count && flow.lastRow >= 0)
        closeGroups(flow, level, flow.lastRow, reprintMain);

    if (level < count && flow.lastRow >= 0 && m_pageHasBody) {
        // One break serves all the groups that open here. Only the groups outside `level` are
        // still open and may repeat their headers on the new page; the others are about to print
        // their own.
        for (int g = level; g < count; ++g) {
            if (groups[size_t(g)]->newPage()) {
                newPage(reprintMain ? level : 0, mainRow);
                break;
            }
        }
    }
    // Footers keep with the last line above them, as headings keep with the first line under
    // them: a page neither ends on a heading nor begins with totals cut off from their lines.
    const double footers = closingFootersHeight(flow, row);
    if (level < count && m_pageHasBody) {
        // The new headers, the detail and any footers that close right after it must fit together.
        // Headers of 20 and 15 with a detail of 12 need 47 points: at 770 on a page whose body
        // ends at 800 they move to the next page.
        double chain = bandHeight(flow, flow.report->detail(), row, nullptr) + footers;
        for (int g = level; g < count; ++g) {
            const Band& header = groups[size_t(g)]->header();
            if (header.isVisible())
                chain += bandHeight(flow, header, row, nullptr);
        }
        if (m_y + chain > m_bodyBottom + kEpsilon)
            newPage(reprintMain ? level : 0, mainRow);
    } else if (footers > 0 && m_pageHasBody && flow.report->detail().isVisible()) {
        // No group opens here, but one closes after this record, so the detail moves along with
        // the footers if they would not fit below it.
        const double chain = bandHeight(flow, flow.report->detail(), row, nullptr) + footers;
        if (m_y + chain > m_bodyBottom + kEpsilon)
            newPage(reprintMain ? count : 0, mainRow);
    }
    for (int g = level; g < count; ++g) {
        const Group& group = *groups[size_t(g)];
        if (group.keepTogether() && m_pageHasBody) {
            // A group that would not fit even on an empty page starts where it is; moving it would
            // only leave a gap and still split it.
            const double h = groupHeight(flow, g, row);
            if (m_y + h > m_bodyBottom + kEpsilon && h <= m_bodyBottom - m_bodyTop + kEpsilon)
                newPage(reprintMain ? g : 0, mainRow);
        }
        placeBand(flow, group.header(), row, reprintMain ? g : 0);
        // Called after the header is placed, so a break made for it is already counted;
        // m_pagesCompleted is then the zero-based index of the page being filled.
        if (m_groupStart && flow.report == &m_report)
            m_groupStart(g, row, m_pagesCompleted);
    }
    // Counted after the headers and before the detail: a calculated field in the detail includes
    // this record, one in a header does not.
    flow.calcs.accumulate(flow.data, row);
    placeBand(flow, flow.report->detail(), row, reprintMain ? count : 0);
    // Moved on last, so that a page broken while this record is being placed prints its footer
    // from the record before.
    flow.lastRow = row;
}

// Looks one record ahead to see which footers will follow this one. If the next record changes
// group 1 of three, the footers of groups 2 and 1 are added up; if it changes none, the result is
// 0.
double Paginator::closingFootersHeight(Flow& flow, int row)
{
    const auto& groups = flow.report->groups();
    const int count = int(groups.size());
    int closing = 0; // the last record closes every group
    if (row + 1 < flow.rows) {
        closing = count;
        for (int g = 0; g < count; ++g) {
            if (!flow.data->sameValue(row + 1, row, flow.groupColumns[size_t(g)])) {
                closing = g;
                break;
            }
        }
    }
    double h = 0;
    for (int g = count - 1; g >= closing; --g) {
        const Band& footer = groups[size_t(g)]->footer();
        if (footer.isVisible())
            h += bandHeight(flow, footer, row, nullptr);
    }
    return h;
}

void Paginator::closeGroups(Flow& flow, int fromLevel, int row, bool reprintMain)
{
    const auto& groups = flow.report->groups();
    // Innermost first, and each footer prints before its own level is reset, or it would show an
    // emptied total. The group is still open while its footer prints, hence g + 1: its header may
    // repeat above a footer that runs onto a new page.
    for (int g = int(groups.size()) - 1; g >= fromLevel; --g) {
        placeBand(flow, groups[size_t(g)]->footer(), row, reprintMain ? g + 1 : 0);
        flow.calcs.resetGroupLevel(g);
    }
}

void Paginator::runWholeFlow(Flow& flow)
{
    // Placed before this flow becomes the continued one; otherwise a page break made for the title
    // itself would print it twice.
    placeBand(flow, flow.report->title(), 0, 0);
    // From here on, a page this flow runs onto repeats its title: a continued table keeps its
    // heading rows.
    Flow* const outer = std::exchange(m_continuedFlow, &flow);
    for (int row = 0; row < flow.rows; ++row)
        processRow(flow, row, false);
    if (flow.rows > 0)
        closeGroups(flow, 0, flow.rows - 1, false);
    // Still inside the continued flow, so a summary that moves to a new page gets the title above
    // it as well.
    placeBand(flow, flow.report->summary(), qMax(0, flow.rows - 1), 0);
    // Sub-reports can nest. The flow around this one becomes the continued one again, and its
    // title repeats from here on.
    m_continuedFlow = outer;
}

// Places one band at m_y and moves m_y below it. `reprint` is the number of outer main groups
// whose headers may repeat if the band starts a new page.
void Paginator::placeBand(Flow& flow, const Band& band, int row, int reprint)
{
    // Fired before the visibility test, so a handler can still show or hide the band; it fires for
    // a hidden band as well.
    band.fireBeforePrint();
    if (!band.isVisible())
        return;
    for (const SubReport* sub : band.subReports()) {
        if (sub->isShown()) {
            placeBandWithSubReport(flow, band, *sub, row, reprint);
            return;
        }
    }
    std::vector<MemoText> memos;
    // The wrapped lines are kept for painting, so the text is not wrapped twice; when nothing is
    // painted, counting the lines is enough.
    const double h = bandHeight(flow, band, row, m_emit ? &memos : nullptr);
    if (h <= 0)
        return;
    // A band taller than the page is placed at the top of an empty one and runs over, since
    // another break would not help. Inside the page frame no break is made either: newPage()
    // places the frame through this very method and would call itself again.
    if (m_y + h > m_bodyBottom + kEpsilon && m_pageHasBody && !m_inPageFrame)
        newPage(reprint, &flow == &m_flow ? row : -1);
    emitBand(flow, band, row, m_y, h, memos);
    m_y += h;
    if (!m_inPageFrame)
        m_pageHasBody = true;
}

void Paginator::placeBandWithSubReport(Flow& flow, const Band& band, const SubReport& sub, int row,
                                       int reprint)
{
    Report& child = const_cast<SubReport&>(sub).report();
    // Fired before anything is measured, so what a handler changes in the child counts in the
    // height below.
    child.fireBeforePrint();
    std::vector<MemoText> memos;
    const double own = bandHeight(flow, band, row, m_emit ? &memos : nullptr);
    // The child hangs from its place in the band: with a band of 40, a sub-report at 20 and a
    // child of 100, 120 points are needed.
    const double total = qMax(own, pt(sub.top()) + subReportHeight(sub));
    // Only a sub-report that keeps together moves as a whole. Otherwise it is enough that the band
    // itself fits, and the child's own bands break the page where they must.
    if (m_y + total > m_bodyBottom + kEpsilon && m_pageHasBody
        && (sub.keepTogether() || m_y + own > m_bodyBottom + kEpsilon))
        newPage(reprint, &flow == &m_flow ? row : -1);
    const double top = m_y;
    // The band is emitted before the child's rows, at its own height and not stretched to theirs.
    emitBand(flow, band, row, top, own, memos);
    m_pageHasBody = true;

    Flow childFlow;
    // Offsets add up through nested sub-reports, as the child starts from the left edge of the
    // flow that holds it.
    initFlow(childFlow, child, flow.xOffset + pt(sub.left()));
    m_y = top + pt(sub.top());
    runWholeFlow(childFlow);
    m_y = qMax(m_y, top + own);
}

// Measures a child in a flow of its own and places nothing. For a long child groupHeight() stops
// early, so the result can be less than the true height, but it is then already more than a page
// body.
double Paginator::subReportHeight(const SubReport& sub)
{
    Report& child = const_cast<SubReport&>(sub).report();
    Flow flow;
    initFlow(flow, child, 0);
    const Band* title = &child.title();
    double h = title->isVisible() ? bandHeight(flow, *title, 0, nullptr) : 0;
    h += groupHeight(flow, -1, 0);
    if (child.summary().isVisible())
        h += bandHeight(flow, child.summary(), qMax(0, flow.rows - 1), nullptr);
    return h;
}

// Height of the group at `level` from `row` to its end, with the headers and footers of the groups
// inside it; -1 takes the whole flow. It follows the order in which processRow() prints.
double Paginator::groupHeight(Flow& flow, int level, int row)
{
    const auto& groups = flow.report->groups();
    const int count = int(groups.size());
    // One point above the body height: a measure that stops early must still fail the test for
    // fitting on an empty page, which allows only kEpsilon.
    const double limit = (m_bodyBottom - m_bodyTop) + 1;
    auto heightOf = [&](const Band& b, int r) { return b.isVisible() ? bandHeight(flow, b, r, nullptr) : 0.0; };

    // level -1 measures every record of the flow.
    if (row >= flow.rows)
        return 0;
    double h = 0;
    for (int g = qMax(level, 0); g < count; ++g)
        h += heightOf(groups[size_t(g)]->header(), row);
    int r = row;
    for (; r < flow.rows; ++r) {
        if (r > row) {
            int brk = count;
            for (int g = 0; g < count; ++g) {
                if (!flow.data->sameValue(r, r - 1, flow.groupColumns[size_t(g)])) {
                    brk = g;
                    break;
                }
            }
            // A change at this level or further out ends the group. With level -1 this is never
            // true, so all records are measured.
            if (brk <= level)
                break;
            if (brk < count) {
                // Footers are measured with the last record of the group that ends and headers
                // with the first of the new one, as they print.
                for (int g = count - 1; g >= brk; --g)
                    h += heightOf(groups[size_t(g)]->footer(), r - 1);
                for (int g = brk; g < count; ++g)
                    h += heightOf(groups[size_t(g)]->header(), r);
            }
        }
        h += heightOf(flow.report->detail(), r);
        if (h > limit)
            return h;
    }
    // Here r is one past the last record measured, so the closing footers take r - 1.
    for (int g = count - 1; g >= qMax(level, 0); --g)
        h += heightOf(groups[size_t(g)]->footer(), qMax(row, r - 1));
    return h;
}

// Formats a field's value, or returns the text kept for an equal cell. Measuring and painting both
// ask for it, so a band placed once reads its fields at least twice.
FieldTextCache::Text Paginator::fieldText(Flow& flow, const Element& e, const QString& field,
                                          const QString& format, bool blankWhenZero, int row)
{
    if (!flow.data)
        return {};
    // The column is looked up by name once for each element and flow; later records go straight to
    // it.
    const auto [it, added] = flow.fields.try_emplace(&e);
    Flow::Field& f = it->second;
    if (added)
        f.column = flow.data->columnIndex(field);
    CellKey key;
    // A cell that gives no key is formatted anew each time and not kept.
    const bool keyed = flow.data->cellKey(row, f.column, &key);
    if (keyed) {
        if (const FieldTextCache::Text* kept = f.texts.find(key, format, blankWhenZero))
            return *kept;
    }
    const QVariant value = flow.data->value(row, f.column);
    FieldTextCache::Text made{formatValue(value, format, blankWhenZero, m_locale), isNumber(value)};
    if (keyed)
        f.texts.keep(key, format, blankWhenZero, made);
    return made;
}

// Returns the printed height and, when asked, the wrapped lines that emitBand() needs. Memos and
// wrapping fields grow the band in different ways: a memo needs room down to its own last line,
// while a wrapping field pushes down what lies below it and so adds to the designed height.
double Paginator::bandHeight(Flow& flow, const Band& band, int row, std::vector<MemoText>* memos)
{
    const double designed = pt(band.height());
    double h = designed;
    double wrapGrow = 0;
    for (const DbText* element : band.fieldTexts()) {
        const bool memo = element->kind() == ElementKind::DbMemo;
        if ((!memo && !element->wordWrap()) || !element->isShown())
            continue;
        const QString text =
            fieldText(flow, *element, element->field(), element->displayFormat(), element->blankWhenZero(), row).text;
        if (text.isEmpty())
            continue;
        const int font = fontIndex(element->font());
        const double width = pt(element->width());
        // A wrapping text that fits its line is the common case: it costs one measure.
        if (!memo && m_fonts.textWidth(font, text) <= width + 1e-6)
            continue;
        int lines = 0;
        MemoText wrapped{element, text, {}};
        if (memos) {
            m_fonts.wrapInto(font, wrapped.text, width, wrapped.lines, !memo);
            lines = int(wrapped.lines.size());
        } else {
            lines = memoLineCount(font, text, width, !memo);
        }
        const double content = lines * m_fonts.lineHeight(font);
        if (!memo) {
            // What the lines need beyond the designed box: three lines of 12 points in a box of 12
            // grow by 24. Fewer lines than the box holds give 0, never a negative growth.
            wrapped.grow = qMax(0.0, content - pt(element->height()));
            wrapGrow = qMax(wrapGrow, wrapped.grow);
        } else if (static_cast<const DbMemo*>(element)->stretch() || band.stretch()) {
            h = qMax(h, pt(element->top()) + qMax(pt(element->height()), content));
        }
        if (memos)
            memos->push_back(std::move(wrapped));
    }
    // The larger demand wins. With a designed height of 30, a field that grows by 24 asks for 54
    // and a memo from 5 with 60 points of lines asks for 65, so the band is 65 high.
    return qMax(h, designed + wrapGrow);
}

// How far an element moves down because wrapping fields above it grew. Only fields whose designed
// bottom is at or above its top count, and the largest growth is taken, not the sum, just as
// bandHeight() adds only the largest.
double Paginator::shiftBelow(const Element& e, const std::vector<MemoText>& memos)
{
    double shift = 0;
    for (const MemoText& m : memos) {
        if (m.grow > 0 && &e != m.element && e.top() >= m.element->top() + m.element->height())
            shift = qMax(shift, m.grow);
    }
    return shift;
}

// Looks in two places before it wraps: a small table found by the address of the text's block,
// then a map found by the text itself. The second also serves equal texts held in different
// blocks.
int Paginator::memoLineCount(int font, const QString& text, double width, bool words)
{
    constexpr size_t kMaxTexts = 4096; // a memo of texts all different keeps memory flat
    // Only a text that owns its block is found by it: characters it merely points at (raw
    // data) could change under the same address.
    const void* block = const_cast<QString&>(text).data_ptr().d_ptr();
    RecentMemo* recent = nullptr;
    if (block) {
        // The low four bits are dropped because heap blocks are aligned and would leave them
        // alike. Blocks that fall on the same entry simply replace one another.
        recent = &m_recentMemos[(reinterpret_cast<std::uintptr_t>(block) >> 4) % kRecentMemos];
        // The same address and length stand for the same characters, so a long memo is not
        // compared. Font, width and word mode must match too, as each changes the line count.
        if (recent->text.constData() == text.constData() && recent->text.size() == text.size()
            && recent->font == font && recent->width == width && recent->words == words)
            return recent->lines;
    }
    MemoLinesKey key{font, width, words, text};
    int lines = 0;
    if (const auto it = m_memoLines.find(key); it != m_memoLines.end()) {
        lines = it->second;
    } else {
        if (m_memoLines.size() >= kMaxTexts)
            m_memoLines.clear();
        lines = m_fonts.wrappedLineCount(font, text, width, words);
        m_memoLines.emplace(std::move(key), lines);
    }
    if (recent)
        *recent = {text, font, width, words, lines};
    return lines;
}

int Paginator::fontIndex(const FontSpec& spec)
{
    return m_fonts.indexOf(spec);
}

QString Paginator::elide(int font, QStringView text, double width) const
{
    static const QString ellipsis(QChar(0x2026));
    const double room = width - m_fonts.textWidth(font, ellipsis);
    // Not even the ellipsis fits, so the result is empty and emitText() prints nothing.
    if (room < 0)
        return {};
    // Trailing spaces go as well, so the ellipsis follows the last word directly: "Total amount"
    // cut after the space gives "Total…".
    QStringView kept = text.left(m_fonts.fitCount(font, text, room)).trimmed();
    return kept.toString() + ellipsis;
}

// Places one line of text whose box starts at x, y and is w wide. Elide cuts it to the box, Number
// is never cut but put off when it is too wide, and Grow may leave the box over empty space.
// `bandFirstRun` is the first text run of the current band, before which no neighbour is looked
// for.
void Paginator::emitText(const TextElement& e, QStringView text, double x, double y, double w, TextFit fit,
                         size_t bandFirstRun)
{
    if (text.isEmpty())
        return;
    const int font = fontIndex(e.font());
    int runFont = font;
    TextAlign align = e.alignment();
    QStringView shown = text;
    // `shown` may point into this string, so it has to live until the run is added at the end.
    QString elided;
    double tw = 0;
    auto elideTo = [&](double room) {
        elided = elide(font, text, room);
        shown = elided;
        tw = m_fonts.textWidth(font, shown);
    };
    switch (fit) {
    case TextFit::Elide:
        if (m_fonts.clipCount(font, text, w, &tw) < text.size())
            elideTo(w);
        break;
    case TextFit::Number:
        if (w <= kEpsilon) // a hidden column's cell
            return;
        if (m_fonts.textWidth(font, text) > w + 1e-6) {
            // Placed once the band's other texts are, so it knows the room they leave.
            m_overflow.push_back({&e, text.toString(), x, y, w});
            return;
        }
        tw = m_fonts.textWidth(font, text);
        break;
    case TextFit::Grow: {
        tw = m_fonts.textWidth(font, text);
        // It grows over empty space only: up to the nearest text of its band on its line and
        // never out of the band.
        const double top = y, bottom = y + m_fonts.lineHeight(font);
        // The right limit comes out as the right edge of the printable area wherever the flow
        // begins: with the margin at 30, a width of 500 and a flow starting at 130, it is 130 +
        // 500 - 100 = 530.
        double left = m_flowLeft, right = m_flowLeft + m_bandWidth - (m_flowLeft - m_left);
        for (size_t i = bandFirstRun; i < m_page->texts.size(); ++i) {
            const TextRun& r = m_page->texts[i];
            // Runs wholly above or below this line do not limit it.
            if (r.y - m_fonts.ascent(r.font) >= bottom || r.y + m_fonts.descent(r.font) <= top)
                continue;
            if (r.x + r.width <= x + w)
                left = qMax(left, double(r.x + r.width));
            if (r.x >= x)
                right = qMin(right, double(r.x));
        }
        // A centred text grows equally on both sides, so the nearer neighbour counts twice. A box
        // from 100 to 140 has its centre at 120; with limits at 90 and 135 the room is 2 * 15 =
        // 30.
        double room = tw;
        if (align == TextAlign::Right)
            room = x + w - left;
        else if (align == TextAlign::Left)
            room = right - x;
        else
            room = 2 * qMin(x + w / 2 - left, right - x - w / 2);
        if (tw > room + 1e-6)
            elideTo(room);
        break;
    }
    }
    if (shown.isEmpty())
        return;
    double tx = x;
    if (align == TextAlign::Right)
        tx = x + w - tw;
    else if (align == TextAlign::Center)
        tx = x + (w - tw) / 2;
    TextRun run;
    run.x = float(tx);
    // A run is placed by its baseline, so the font's ascent is added to the top of the box.
    run.y = float(y + m_fonts.ascent(font)); // a smaller number keeps its line's baseline
    run.width = float(tw);
    run.font = quint16(runFont);
    run.color = e.colorRgba();
    m_page->addText(run, shown);
}

// Paints a measured band into m_page. Texts and fills go there at once, while strokes go to
// m_rules until the page is finished. `memos` must come from the bandHeight() call for this same
// band and record, or the wrapped fields would miss their lines.
void Paginator::emitBand(Flow& flow, const Band& band, int row, double y, double height,
                         const std::vector<MemoText>& memos)
{
    // Without emission there is no m_page to write to.
    if (!m_emit)
        return;
    // The growth over the designed height, which shapes that stretch with the band take on.
    const double grow = height - pt(band.height());
    const double bandLeft = flow.xOffset;
    m_flowLeft = bandLeft;
    const size_t firstRun = m_page->texts.size();
    // Auto-sizing texts go last: they grow only over the room the others leave.
    auto growing = [](const Element& e) {
        return isTextKind(e.kind()) && static_cast<const TextElement&>(e).autoSize();
    };
    // The entries point at elements of the band being painted, so none may remain from the one
    // before.
    m_overflow.clear();
    for (int pass = 0; pass < 2; ++pass) {
    // The numbers too wide for their boxes go between the passes: they can see the ordinary texts,
    // and the auto-sizing texts then see them.
    if (pass == 1) {
        for (const Overflow& o : m_overflow)
            placeNumber(o, numberRoom(band, bandLeft, y, height, grow, memos, firstRun, o));
    }
    for (const auto& owned : band.elements()) {
        const Element& e = *owned;
        if (!e.isShown() || growing(e) != (pass == 1))
            continue;
        const double x = bandLeft + pt(e.left());
        const double shift = memos.empty() ? 0 : shiftBelow(e, memos);
        const double top = y + pt(e.top()) + shift;
        const double w = pt(e.width());
        const double h = pt(e.height());
        switch (e.kind()) {
        case ElementKind::Label:
        case ElementKind::DbText:
        case ElementKind::DbCalc:
        case ElementKind::SystemVariable: {
            const auto& te = static_cast<const TextElement&>(e);
            if (!te.isTransparent())
                addFill(QRectF(x, top, w, h), te.backgroundRgba());
            QString text;
            TextFit fit = TextFit::Elide;
            if (e.kind() == ElementKind::Label) {
                text = static_cast<const Label&>(e).caption();
            } else if (e.kind() == ElementKind::DbText) {
                const auto& t = static_cast<const DbText&>(e);
                // emitLines() has lines only for a field that bandHeight() had to wrap. One that
                // fits on its line goes on to the single-line path below.
                if (t.wordWrap() && emitLines(t, memos, x, top, w, firstRun))
                    break;
                FieldTextCache::Text field =
                    fieldText(flow, t, t.field(), t.displayFormat(), t.blankWhenZero(), row);
                text = std::move(field.text);
                if (field.number)
                    fit = TextFit::Number;
            } else if (e.kind() == ElementKind::DbCalc) {
                const auto& c = static_cast<const DbCalc&>(e);
                text = formatValue(flow.calcs.value(&c), c.displayFormat(), c.blankWhenZero(), m_locale);
                fit = TextFit::Number;
            } else {
                const auto& v = static_cast<const SystemVariable&>(e);
                if (v.variable() == SystemVariableKind::PrintDateTime) {
                    text = formatDateTime(m_printTime, v.displayFormat().isEmpty()
                                                           ? QStringLiteral("dd/mm/yyyy hh:mm")
                                                           : v.displayFormat());
                    // A shortened date would mislead like a shortened number, so it gets room or a
                    // smaller font instead.
                    fit = TextFit::Number;
                } else {
                    // The number of pages is not known while pages are still being laid out, so
                    // only the box, font, alignment, colour and kind are recorded and no text is
                    // made here.
                    PageVariableItem item;
                    item.box = QRectF(x, top, w, h);
                    item.font = quint16(fontIndex(v.font()));
                    item.align = quint8(v.alignment());
                    item.kind = v.variable() == SystemVariableKind::PageNumber ? PageVariableItem::PageNumber
                        : v.variable() == SystemVariableKind::PageCount        ? PageVariableItem::PageCount
                                                                               : PageVariableItem::PageNofM;
                    item.color = v.colorRgba();
                    m_page->pageVariables.push_back(item);
                    break;
                }
            }
            emitText(te, text, x, top, w, te.autoSize() ? TextFit::Grow : fit, firstRun);
            break;
        }
        case ElementKind::DbMemo:
            emitLines(static_cast<const DbMemo&>(e), memos, x, top, w, firstRun);
            break;
        case ElementKind::Shape: {
            const auto& shape = static_cast<const Shape&>(e);
            const QRectF r = spanRect(shape, bandLeft, y, height, grow, shift);
            const QRgb fill = rgbaOrNone(shape.fillColor());
            // A bar no thicker than a rule is a rule: it joins the strokes of the same border
            // (a group's closing bar and the next band's top line) instead of thickening it.
            if (qAlpha(fill) == 255 && fill != kPaper && qMin(r.width(), r.height()) <= kBarThickness
                && qMin(r.width(), r.height()) > kEpsilon) {
                LineItem bar;
                bar.color = fill;
                if (r.height() <= r.width()) {
                    bar.width = float(r.height());
                    bar.from = {r.left(), r.center().y()};
                    bar.to = {r.right(), r.center().y()};
                } else {
                    bar.width = float(r.width());
                    bar.from = {r.center().x(), r.top()};
                    bar.to = {r.center().x(), r.bottom()};
                }
                m_rules.addLine(bar);
            } else {
                addFill(r, fill);
            }
            m_rules.addOutline(r, float(shape.penWidth()), rgbaOrNone(shape.penColor()));
            break;
        }
        case ElementKind::Line: {
            const auto& l = static_cast<const Line&>(e);
            const QRectF r = spanRect(l, bandLeft, y, height, grow, shift);
            // The line is moved in by half its pen so that it stays inside its box: a top line
            // with a pen of 1 in a box starting at 100 has its centre at 100.5.
            const double half = l.penWidth() / 2;
            LineItem item;
            item.width = float(l.penWidth());
            item.color = rgbaOrNone(l.penColor());
            switch (l.position()) {
            case LinePosition::Top: item.from = {r.left(), r.top() + half}; item.to = {r.right(), r.top() + half}; break;
            case LinePosition::Bottom: item.from = {r.left(), r.bottom() - half}; item.to = {r.right(), r.bottom() - half}; break;
            case LinePosition::Left: item.from = {r.left() + half, r.top()}; item.to = {r.left() + half, r.bottom()}; break;
            case LinePosition::Right: item.from = {r.right() - half, r.top()}; item.to = {r.right() - half, r.bottom()}; break;
            }
            m_rules.addLine(item);
            break;
        }
        case ElementKind::Image: {
            const QImage& pic = static_cast<const Image&>(e).picture();
            if (pic.isNull() || w <= 0 || h <= 0)
                break;
            // The picture keeps its proportions and is centred: 200 by 100 in a box of 50 by 50
            // prints 50 by 25, with 12.5 points free above and below.
            const QSizeF scaled = QSizeF(pic.size()).scaled(QSizeF(w, h), Qt::KeepAspectRatio);
            m_page->images.push_back({QRectF(x + (w - scaled.width()) / 2, top + (h - scaled.height()) / 2,
                                             scaled.width(), scaled.height()),
                                      pic});
            break;
        }
        // Nothing to paint here; a sub-report's rows are placed by placeBandWithSubReport().
        case ElementKind::Region:
        case ElementKind::SubReport:
            break;
        }
    }
    }
}

// Finds the free stretch around a number too wide for its box, as left and right limits on its
// line. The band's texts and upright rules bound it, including numbers placed just before it.
std::pair<double, double> Paginator::numberRoom(const Band& band, double bandLeft, double bandTop, double height,
                                                double grow, const std::vector<MemoText>& memos, size_t bandFirstRun,
                                                const Overflow& o)
{
    const int font = fontIndex(o.element->font());
    const double top = o.y, bottom = o.y + m_fonts.lineHeight(font);
    const double textGap = m_fonts.advance(font, u' ');
    // Frames may end a hair outside the band (a table's last cell): where rules bound the line,
    // they bound the number; the band's edges only where none does.
    constexpr double kOpen = 1e9;
    double left = -kOpen, right = kOpen;
    // Whatever lies left of the box's centre limits it on the left, and so on: a rule may cross
    // the box itself where a cell's text box runs past its frame.
    const double centre = o.x + o.w / 2;
    // Whatever spans the centre itself limits nothing. For a box from 100 to 140, a text ending at
    // 95 with a gap of 3 sets the left limit to 98, while a rule at 130 limits the right side.
    auto besideBox = [&](double from, double to, double gap) {
        if (to <= centre)
            left = qMax(left, to + gap);
        else if (from >= centre)
            right = qMin(right, from - gap);
    };
    for (size_t i = bandFirstRun; i < m_page->texts.size(); ++i) {
        const TextRun& r = m_page->texts[i];
        if (r.y - m_fonts.ascent(r.font) < bottom && r.y + m_fonts.descent(r.font) > top)
            besideBox(r.x, r.x + r.width, textGap);
    }
    // Rules of the band across the line: frame edges, edge lines and filled bars.
    for (const auto& owned : band.elements()) {
        const Element& e = *owned;
        if (!e.isShown() || (e.kind() != ElementKind::Shape && e.kind() != ElementKind::Line))
            continue;
        const auto& pen = static_cast<const PenElement&>(e);
        const double shift = memos.empty() ? 0 : shiftBelow(e, memos);
        const QRectF r = spanRect(pen, bandLeft, bandTop, height, grow, shift);
        // Only what crosses the height of this text line can be in its way.
        if (r.bottom() <= top || r.top() >= bottom)
            continue;
        const double half = pen.penWidth() / 2;
        const bool stroked = pen.penWidth() > 0 && pen.penColor().alpha() > 0;
        if (e.kind() == ElementKind::Line) {
            const auto position = static_cast<const Line&>(e).position();
            if (stroked && position == LinePosition::Left)
                besideBox(r.left(), r.left() + 2 * half, kRuleGap);
            else if (stroked && position == LinePosition::Right)
                besideBox(r.right() - 2 * half, r.right(), kRuleGap);
            continue;
        }
        if (stroked) {
            // The two upright edges count separately, each as wide as the pen, so a frame around
            // the number bounds it on both sides.
            besideBox(r.left() - half, r.left() + half, kRuleGap);
            besideBox(r.right() - half, r.right() + half, kRuleGap);
        }
        const QColor fill = static_cast<const Shape&>(e).fillColor();
        if (fill.isValid() && fill.alpha() > 0 && fill.rgba() != kPaper)
            besideBox(r.left(), r.right(), kRuleGap); // a fill under the box's centre is its background
    }
    // Nothing was found on this side, so the edge of the flow or, on the right, of the printable
    // area takes its place.
    if (left == -kOpen)
        left = bandLeft;
    if (right == kOpen)
        right = bandLeft + m_bandWidth - (bandLeft - m_left);
    return {left, right};
}

// Prints a number in the room numberRoom() found, in its own font if it fits there and otherwise
// in a smaller one.
void Paginator::placeNumber(const Overflow& o, std::pair<double, double> room)
{
    const TextElement& e = *o.element;
    const auto [left, right] = room;
    const TextAlign align = e.alignment();
    // The room it may take: a right-aligned number keeps its right edge (a column of figures
    // stays aligned) and grows leftwards, a left-aligned one rightwards, a centred one both ways.
    const double from = align == TextAlign::Left ? qMax(o.x, left) : left;
    const double to = align == TextAlign::Right ? qMin(o.x + o.w, right) : right;
    // The limits can cross when neighbours overlap the box; the room is then 0, not negative.
    const double width = qMax(0.0, to - from);
    FontSpec spec = e.font();
    int font = fontIndex(spec);
    double tw = m_fonts.textWidth(font, o.text);
    if (tw > width + 1e-6) {
        // No room beside it: smaller until it fits; at the smallest size it runs leftwards.
        double size = qMax(kMinNumberSize, std::floor(spec.size * width / tw * 10) / 10);
        // The first size is an estimate in proportion, rounded down to a tenth: a number 46 wide
        // at size 10 with room for 40 starts at 8.6. Widths need not shrink exactly with the size,
        // so it is measured again and lowered by a tenth until it fits or reaches the minimum.
        for (;;) {
            spec.size = size;
            font = fontIndex(spec);
            tw = m_fonts.textWidth(font, o.text);
            if (tw <= width + 1e-6 || size <= kMinNumberSize)
                break;
            size = qMax(kMinNumberSize, size - 0.1);
        }
    }
    // The position for a number that does not fit even at the smallest size: its right edge stays
    // on that of the box.
    double tx = o.x + o.w - tw;
    // It fits: a centred number stays over its box as far as it can and is pushed aside only where
    // it would leave the room.
    if (tw <= width + 1e-6) {
        if (align == TextAlign::Left)
            tx = from;
        else if (align == TextAlign::Center)
            tx = std::clamp(o.x + (o.w - tw) / 2, from, to - tw);
        else
            tx = to - tw;
    }
    TextRun run;
    run.x = float(tx);
    run.y = float(o.y + m_fonts.ascent(fontIndex(e.font()))); // a smaller number keeps its line's baseline
    run.width = float(tw);
    run.font = quint16(font);
    run.color = e.colorRgba();
    m_page->addText(run, o.text);
}

// The rectangle of a shape or line after the band has grown. A full-width one reaches the right
// edge of the printable area, and a full-height one covers the whole band and ignores the shift.
QRectF Paginator::spanRect(const PenElement& e, double bandLeft, double bandTop, double bandHeight, double grow,
                           double shift) const
{
    const double x = e.fullWidth() ? bandLeft : bandLeft + pt(e.left());
    const double w = e.fullWidth() ? m_bandWidth - (bandLeft - m_left) : pt(e.width());
    const double y = e.fullHeight() ? bandTop : bandTop + pt(e.top()) + shift;
    // The shift is taken off the growth so that the bottom moves by the growth alone: when a band
    // grows by 24 and the shape is shifted by 10, its height grows by 14.
    const double h = e.fullHeight() ? bandHeight : pt(e.height()) + (e.stretchWithBand() ? grow - shift : 0);
    return {x, y, w, h};
}

// Prints the lines bandHeight() kept for this element, one line height apart. It returns false
// when there are none, which tells emitBand() to print a wrapping field as a single line.
bool Paginator::emitLines(const DbText& e, const std::vector<MemoText>& memos, double x, double top, double w,
                          size_t bandFirstRun)
{
    for (const MemoText& m : memos) {
        if (m.element != &e)
            continue;
        const double lh = m_fonts.lineHeight(fontIndex(e.font()));
        double ly = top;
        for (QStringView line : m.lines) {
            // Each line is aligned on its own, and one still wider than the box is cut with an
            // ellipsis.
            emitText(e, line, x, ly, w, TextFit::Elide, bandFirstRun);
            ly += lh;
        }
        return true;
    }
    return false;
}

void Paginator::addFill(const QRectF& r, QRgb fill)
{
    if (!qAlpha(fill) || r.width() <= kEpsilon || r.height() <= kEpsilon)
        return;
    // White on the white paper paints nothing, unless it covers a coloured fill laid out
    // before it (a sliver where frames overlap a bar does not count).
    if (fill == kPaper) {
        const double d = PageRules::kMergeDistance;
        // Every cell of a row asks this against every box of the page: the overlap is worked
        // out inline (both rectangles have a positive size) rather than built as a rectangle.
        const double left = r.left(), right = r.right(), top = r.top(), bottom = r.bottom();
        // The overlap must exceed the merge distance both ways: a white cell reaching 2 points
        // into a coloured bar is below 2.5 and is dropped, one reaching 10 points across and down
        // is kept.
        const bool covers = std::any_of(m_page->boxes.begin(), m_page->boxes.end(), [&](const BoxItem& b) {
            if (b.fill == kPaper)
                return false;
            const double across = std::min(right, double(b.x) + b.w) - std::max(left, double(b.x));
            const double down = std::min(bottom, double(b.y) + b.h) - std::max(top, double(b.y));
            return across > d && down > d;
        });
        if (!covers)
            return;
    }
    m_page->boxes.push_back({r, fill});
}

// Opens a page and places what stands above the body: the page header, the repeated headers of the
// first `reprint` groups, and the title of a sub-report that continues here. `row` is the main
// record the headers read.
void Paginator::startPage(int reprint, int row)
{
    if (m_emit) {
        m_page = std::make_unique<PageDisplayList>();
        m_page->size = QSizeF(m_pageW, m_pageH);
        m_page->pageNumber = m_pagesCompleted + 1;
        m_page->texts.reserve(m_textHint);
        m_page->boxes.reserve(m_boxHint);
        m_page->lines.reserve(m_lineHint);
        m_page->textPool.reserve(m_charHint);
    }
    m_y = m_top;
    m_pageHasBody = false;
    const Band& footer = m_report.pageFooter();
    m_bodyBottom = m_bottom - (footer.isVisible() ? pt(footer.height()) : 0);

    // While this is set, placeBand() neither breaks the page nor counts a band as body. A page
    // holding only its headings therefore still counts as empty, and no break is made on it.
    m_inPageFrame = true;
    // No record was given, as when a sub-report breaks the page: take the main record being
    // printed, or the last one once all are done.
    if (row < 0)
        row = qMax(0, m_flow.row < m_flow.rows ? m_flow.row : m_flow.lastRow);
    placeBand(m_flow, m_report.pageHeader(), row, 0);
    m_bodyTop = m_y;
    const auto& groups = m_report.groups();
    // With `reprint` 2 of three groups, groups 0 and 1 may repeat, and each does so only if it
    // asks for it.
    for (int g = 0; g < reprint && g < int(groups.size()); ++g) {
        if (groups[size_t(g)]->reprintHeader())
            placeBand(m_flow, groups[size_t(g)]->header(), row, 0);
    }
    if (m_continuedFlow)
        placeBand(*m_continuedFlow, m_continuedFlow->report->title(), 0, 0);
    m_inPageFrame = false;
}

// Prints the page footer, merges the page's rules and puts the page on the finished list.
void Paginator::finishPage()
{
    m_inPageFrame = true;
    const Band& footer = m_report.pageFooter();
    // The footer does not pass through placeBand(), so its event is fired here.
    footer.fireBeforePrint();
    if (footer.isVisible()) {
        std::vector<MemoText> memos;
        // The last record printed, not the one that caused the break, so the footer matches the
        // page above it.
        const int row = qMax(0, m_flow.lastRow);
        const double h = bandHeight(m_flow, footer, row, m_emit ? &memos : nullptr);
        // Measured up from the bottom margin, wherever the body ended.
        emitBand(m_flow, footer, row, m_bottom - h, h, memos);
    }
    m_inPageFrame = false;
    ++m_pagesCompleted;
    if (m_emit) {
        // Merged only now, when the strokes of all the page's bands are in; done band by band, a
        // border shared by two bands would stay doubled. It also has to come before the line hint
        // below, which counts the merged rules.
        m_rules.takeInto(m_page->lines);
        // A few spare entries are added, and a hint sinks by at most a sixteenth a page: after a
        // hint of 160, a page that needs 48 leaves 150.
        m_textHint = nextHint(m_textHint, m_page->texts.size() + 8);
        m_boxHint = nextHint(m_boxHint, m_page->boxes.size() + 8);
        m_lineHint = nextHint(m_lineHint, m_page->lines.size() + 4);
        m_charHint = nextHint(m_charHint, m_page->textPool.size() + 64);
        m_done.push_back(std::move(m_page));
    }
}

void Paginator::newPage(int reprint, int row)
{
    // The old page is closed first because its footer reads the last record printed, while the new
    // page's headers read `row`.
    finishPage();
    startPage(reprint, row);
}

} // namespace r14::report
