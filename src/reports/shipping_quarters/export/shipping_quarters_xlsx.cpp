#include "reports/shipping_quarters/export/shipping_quarters_xlsx.h"

#include "platform/db/mem_dataset.h"
#include "platform/report/decimal_sum.h"
#include "platform/report/report.h"
#include "platform/sheet/xlsx_workbook.h"
#include "reports/shipping_quarters/export/report_sheet_plan.h"
#include "reports/shipping_quarters/export/sheet_cells.h"
#include "reports/shipping_quarters/shipping_quarters_data.h"
#include "reports/shipping_quarters/shipping_quarters_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <set>

namespace r14::shipping {

using namespace r14::report;
using r14::db::MemDataset;
using r14::sheet::CellStyle;
using r14::sheet::PageSetup;
using r14::sheet::XlsxSheet;
using r14::sheet::XlsxWorkbook;

namespace {

constexpr int kProgressEvery = 1000;
// How often the caller hears of the rows while they are written on another thread.
constexpr std::chrono::milliseconds kProgressWait{100};

// Texts of the page header at this size or larger are its title ("R14", the report's name).
constexpr double kTitleSize = 10;

// The legend's total line prints no caption of its own; the sheet's row needs one to be read.
const QString kLegendTotalCaption = QStringLiteral("Total");

// Spreadsheet codes: A4 paper, the page number and the page count.
constexpr int kPaperA4 = 9;
const QString kPageFooter = QStringLiteral("&CPágina &P de &N");

// A sum or count of a footer: the sheet column it prints in, the field it reads. Its value is
// what the printed page shows; the cell holds it as a SUBTOTAL formula over the group's rows.
struct RunningTotal
{
    int column;
    int field;
    bool counts;              // a count rather than a sum
    const CellStyle* style;   // the footer's number format, bold
    bool blankWhenZero;       // the total prints nothing when it is zero
    qint64 count = 0;
    DecimalSum sum;

    double value() const { return counts ? double(count) : sum.value(); }
    void clear()
    {
        count = 0;
        sum.clear();
    }
};

// The rows a total's formula adds up: from `firstRow` to the row above the total. A column in
// which a header line of the block put a number (a product code, a shipping date) would be
// added up with the quarters, and a count over a column some quarter leaves without a number
// would miss it: such a total keeps its value without a formula.
struct TotalBlock
{
    int firstRow = 0;
    std::set<int> headerNumbers;
    std::set<int> detailGaps;

    void start(int row)
    {
        firstRow = row;
        headerNumbers.clear();
        detailGaps.clear();
    }
    bool addsUp(const RunningTotal& t) const
    {
        return !headerNumbers.contains(t.column) && !(t.counts && detailGaps.contains(t.column));
    }
};

// "F" for column 5, "AB" for column 27.
QString columnName(int column)
{
    QString name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

// Sums (function 9) and counts (function 2: the cells that hold numbers) over the rows that
// show: a filter leaves out the rows it hides, nested SUBTOTALs are never added twice, and
// an outline that folds rows leaves its totals as they are.
QString subtotalFormula(const RunningTotal& t, int firstRow, int lastRow)
{
    const QString column = columnName(t.column);
    return QStringLiteral("SUBTOTAL(%1,%2%3:%2%4)").arg(t.counts ? 2 : 9).arg(column).arg(firstRow + 1).arg(lastRow + 1);
}

// A cell of a printed line, read from its element beforehand: rows written on another thread
// never touch the report's elements.
struct LineCell
{
    enum class Kind { Empty, Label, Field } kind = Kind::Empty;
    QString caption;          // a label's
    int field = -1;           // a field's, among the rows
    ColumnStyle style{};      // number format, blank-when-zero, bold; the last cell runs on
    const CellStyle* text = nullptr;
};
using SheetLine = std::vector<LineCell>;

SheetLine sheetLine(const BandLine& texts, const MemDataset& rows, SheetStyles& styles)
{
    SheetLine line;
    for (int c = 0; c < int(texts.size()); ++c) {
        const TextElement& e = *texts[c];
        const bool bold = e.font().bold;
        const bool last = c + 1 == int(texts.size());
        LineCell cell;
        if (const auto* label = dynamic_cast<const Label*>(&e)) {
            cell.kind = LineCell::Kind::Label;
            cell.caption = label->caption();
            cell.text = &styles.text(bold);
            cell.style = ColumnStyle{nullptr, false, bold, last};
        } else if (const auto* field = dynamic_cast<const DbText*>(&e)) {
            cell.kind = LineCell::Kind::Field;
            cell.field = rows.fieldIndex(field->field());
            cell.style = ColumnStyle{&styles.number(e.displayFormat(), bold), e.blankWhenZero(), bold, last};
        }
        line.push_back(std::move(cell));
    }
    return line;
}

std::vector<SheetLine> sheetLines(const std::vector<BandLine>& lines, const MemDataset& rows, SheetStyles& styles)
{
    std::vector<SheetLine> result;
    for (const BandLine& line : lines)
        result.push_back(sheetLine(line, rows, styles));
    return result;
}

// A group of the report as the sheet shows it.
struct SheetGroup
{
    int field = -1;             // its break field among the rows
    std::vector<SheetLine> header;
    QString caption;
    std::vector<RunningTotal> totals;
    TotalBlock block;           // the rows its totals add up
    int level = 0;              // outline level of its rows; its own header and footer sit one up
    bool shows() const { return !header.empty() || !totals.empty(); }
};

std::vector<RunningTotal> runningTotals(const SheetTotals& totals, const MemDataset& rows, SheetStyles& styles)
{
    std::vector<RunningTotal> running;
    for (const SheetTotal& t : totals.totals)
        running.push_back({t.column, rows.fieldIndex(t.calc->field()), t.calc->calcKind() == CalcKind::Count,
                           &styles.number(t.calc->displayFormat(), true), t.calc->blankWhenZero(), 0, {}});
    return running;
}

void add(std::vector<RunningTotal>& totals, const MemDataset& rows, int record)
{
    for (RunningTotal& t : totals) {
        if (t.counts)
            ++t.count;
        else if (t.field >= 0) {
            bool isNull = false;
            const double value = rows.number(record, t.field, &isNull);
            if (!isNull) // a missing value adds nothing
                t.sum.add(value);
        }
    }
}

// Writes the rows of a sheet, or without a sheet only counts them: a filter range must be set
// before the rows it covers go out, so the rows are walked twice.
class ReportSheetWriter
{
public:
    ReportSheetWriter(XlsxSheet* sheet, SheetStyles& styles)
        : m_sheet(sheet)
        , m_counting(!sheet)
        , m_styles(styles)
    {
    }

    int counted() const { return m_counted; }
    // Counting: the last detail row, counted from the first row under the headings as 1.
    int lastDetail() const { return m_lastDetail; }
    // The row the next line goes to.
    int nextRow() const { return m_counting ? m_counted : m_sheet->row() + 1; }

    // One printed line: labels as text, fields typed, in adjoining cells; the last runs on.
    // Returns the columns given a number.
    std::vector<int> line(const SheetLine& cells, const MemDataset& rows, int record, int level)
    {
        std::vector<int> numbers;
        if (count())
            return numbers;
        m_sheet->beginRow(level);
        for (int c = 0; c < int(cells.size()); ++c) {
            const LineCell& cell = cells[c];
            if (cell.kind == LineCell::Kind::Label)
                m_sheet->text(c, cell.caption, *cell.text, cell.style.overflows);
            else if (cell.kind == LineCell::Kind::Field && cell.field >= 0 && record >= 0
                     && record < rows.recordCount()) {
                const QVariant value = rows.value(record, cell.field);
                writeValue(*m_sheet, c, value, cell.style, m_styles);
                if (writesNumber(value, cell.style.blankWhenZero))
                    numbers.push_back(c);
            }
        }
        return numbers;
    }

    // The totals' row: each total a SUBTOTAL over the block's rows with its value kept, a total
    // its block cannot add up as its value alone, a zero that prints nothing left empty.
    void totals(const QString& caption, std::vector<RunningTotal>& totals, int level, const TotalBlock& block)
    {
        if (count()) {
            for (RunningTotal& t : totals)
                t.clear();
            return;
        }
        const int row = m_sheet->beginRow(level);
        if (!caption.isEmpty())
            m_sheet->text(0, caption, m_styles.text(true), true);
        for (RunningTotal& t : totals) {
            const double value = t.value();
            if (value == 0 && t.blankWhenZero) {
                // prints nothing
            } else if (block.firstRow < row && block.addsUp(t)) {
                m_sheet->formula(t.column, subtotalFormula(t, block.firstRow, row - 1), value, *t.style);
            } else {
                m_sheet->number(t.column, value, *t.style);
            }
            t.clear();
        }
    }

    // Returns the heading row.
    int headings(const std::vector<SheetColumn>& columns)
    {
        const int row = m_sheet->beginRow();
        for (int c = 0; c < int(columns.size()); ++c)
            m_sheet->text(c, columns[c].heading, m_styles.text(true));
        return row;
    }

    void detail(const std::vector<ColumnStyle>& styles, const std::vector<int>& fields, const MemDataset& rows,
                int record, int level)
    {
        if (count()) {
            m_lastDetail = m_counted;
            return;
        }
        m_sheet->beginRow(level);
        for (int c = 0; c < int(fields.size()); ++c)
            if (fields[c] >= 0)
                writeValue(*m_sheet, c, rows.value(record, fields[c]), styles[c], m_styles);
    }

private:
    bool count()
    {
        m_counted += m_counting;
        return m_counting;
    }

    XlsxSheet* m_sheet;
    bool m_counting;
    int m_counted = 0;
    int m_lastDetail = 0;
    SheetStyles& m_styles;
};

// What the rows of the sheet are made of, read from the report.
struct SheetShape
{
    std::vector<SheetColumn> columns;
    std::vector<int> fields; // of the columns among the rows
    std::vector<ColumnStyle> styles;
    std::vector<SheetGroup> groups;
    int detailLevel = 0;
    QString grandCaption;
    std::vector<RunningTotal> grand;
    TotalBlock grandBlock;
    std::vector<int> countColumns; // of every count, to see that each quarter gives it a number
};

std::vector<int> fieldsOf(const std::vector<SheetColumn>& columns, const MemDataset& rows)
{
    std::vector<int> fields;
    for (const SheetColumn& c : columns)
        fields.push_back(rows.fieldIndex(c.value->field()));
    return fields;
}

std::vector<ColumnStyle> stylesOf(const std::vector<SheetColumn>& columns, SheetStyles& styles)
{
    std::vector<ColumnStyle> result;
    for (const SheetColumn& c : columns)
        result.push_back({&styles.number(c.value->displayFormat()), c.value->blankWhenZero(), false, false});
    return result;
}

SheetShape sheetShape(const Report& report, const MemDataset& rows, SheetStyles& styles)
{
    SheetShape shape;
    if (const Band* headings = headingBand(report))
        shape.columns = sheetColumns(report, *headings, HeadingMatch::SameBox);
    shape.fields = fieldsOf(shape.columns, rows);
    shape.styles = stylesOf(shape.columns, styles);
    int level = 0;
    for (const auto& g : report.groups()) {
        SheetGroup group;
        group.field = rows.fieldIndex(g->breakField());
        if (g->header().isVisible())
            group.header = sheetLines(bandLines(g->header(), shape.columns), rows, styles);
        if (g->footer().isVisible()) {
            const SheetTotals totals = bandTotals(g->footer(), shape.columns);
            group.caption = totals.caption;
            group.totals = runningTotals(totals, rows, styles);
        }
        // A group that prints nothing of its own still breaks the groups inside it.
        if (group.shows())
            ++level;
        group.level = std::min(level, XlsxSheet::kMaxOutlineLevel);
        shape.groups.push_back(std::move(group));
    }
    shape.detailLevel = std::min(level, XlsxSheet::kMaxOutlineLevel);
    if (report.summary().isVisible()) {
        const SheetTotals totals = bandTotals(report.summary(), shape.columns);
        shape.grandCaption = totals.caption;
        shape.grand = runningTotals(totals, rows, styles);
    }
    std::set<int> counted;
    for (const SheetGroup& g : shape.groups)
        for (const RunningTotal& t : g.totals)
            if (t.counts)
                counted.insert(t.column);
    for (const RunningTotal& t : shape.grand)
        if (t.counts)
            counted.insert(t.column);
    shape.countColumns.assign(counted.begin(), counted.end());
    return shape;
}

// For each row, the outermost group it starts anew (every group for the first row, none -- the
// number of groups -- when it continues them all).
std::vector<std::size_t> groupBreaks(const std::vector<SheetGroup>& groups, const MemDataset& rows)
{
    std::vector<std::size_t> breaks(rows.recordCount(), groups.size());
    if (!breaks.empty())
        breaks[0] = 0;
    for (int r = 1; r < rows.recordCount(); ++r) {
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const int f = groups[g].field;
            if (f >= 0 && !rows.sameValue(r, r - 1, f)) {
                breaks[r] = g;
                break;
            }
        }
    }
    return breaks;
}

// Raised on the writer's thread when the caller stopped it: ends the writing and nothing else.
struct WritingStopped
{
};

// The rows under the headings in print order: the header lines of each group that starts, the
// detail row, the totals of each group that ends. Returns the grand totals.
// Returns the grand totals with the block they add up.
std::pair<std::vector<RunningTotal>, TotalBlock>
walkRows(ReportSheetWriter& writer, SheetShape shape, const std::vector<std::size_t>& breaks,
         const MemDataset& rows, std::atomic<int>* done = nullptr,
         const std::atomic<bool>* stop = nullptr)
{
    std::vector<SheetGroup>& groups = shape.groups;
    auto footers = [&](std::size_t from) {
        for (std::size_t g = groups.size(); g-- > from;)
            if (!groups[g].totals.empty())
                writer.totals(groups[g].caption, groups[g].totals, groups[g].level - 1, groups[g].block);
    };
    // A header line lies in the blocks of the groups around its own, and a group's block
    // begins under its header lines.
    auto headerNumbers = [&](std::size_t group, const std::vector<int>& columns) {
        for (std::size_t g = 0; g < group; ++g)
            groups[g].block.headerNumbers.insert(columns.begin(), columns.end());
        shape.grandBlock.headerNumbers.insert(columns.begin(), columns.end());
    };
    const int count = rows.recordCount();
    for (int r = 0; r < count; ++r) {
        const std::size_t broken = breaks[r];
        if (r > 0)
            footers(broken);
        for (std::size_t g = broken; g < groups.size(); ++g) {
            for (const SheetLine& line : groups[g].header)
                headerNumbers(g, writer.line(line, rows, r, groups[g].level - 1));
            groups[g].block.start(writer.nextRow());
        }
        writer.detail(shape.styles, shape.fields, rows, r, shape.detailLevel);
        for (const int column : shape.countColumns) {
            const int field = shape.fields[std::size_t(column)];
            if (field < 0 || !writesNumber(rows.value(r, field), shape.styles[std::size_t(column)].blankWhenZero)) {
                for (SheetGroup& g : groups)
                    g.block.detailGaps.insert(column);
                shape.grandBlock.detailGaps.insert(column);
            }
        }
        for (SheetGroup& g : groups)
            add(g.totals, rows, r);
        add(shape.grand, rows, r);
        if (done && (r + 1) % kProgressEvery == 0)
            done->store(r + 1, std::memory_order_relaxed);
        if (stop && (r + 1) % kProgressEvery == 0 && stop->load(std::memory_order_relaxed))
            throw WritingStopped{};
    }
    if (count > 0)
        footers(0);
    return {std::move(shape.grand), std::move(shape.grandBlock)};
}

// The page header: its title (the largest texts, the smaller first: "R14 - Mapeamento ...")
// and its filter lines as the page prints them.
// Returns the title.
QString writeTitleBlock(XlsxSheet& sheet, SheetStyles& styles, const Report& report, const MemDataset& rows)
{
    QStringList title;
    std::vector<const Label*> titleLabels;
    std::vector<BandLine> lines = bandLines(report.pageHeader());
    for (BandLine& line : lines) {
        std::erase_if(line, [&](const TextElement* e) {
            const auto* label = dynamic_cast<const Label*>(e);
            if (!label || label->font().size < kTitleSize)
                return false;
            titleLabels.push_back(label);
            return true;
        });
    }
    std::erase_if(lines, [](const BandLine& line) { return line.empty(); });
    std::stable_sort(titleLabels.begin(), titleLabels.end(),
                     [](const Label* a, const Label* b) { return a->font().size < b->font().size; });
    for (const Label* label : titleLabels)
        title << label->caption();
    if (!title.isEmpty()) {
        sheet.beginRow();
        sheet.text(0, title.join(QStringLiteral(" - ")), styles.title(), true);
    }

    ReportSheetWriter writer(&sheet, styles);
    for (const BandLine& line : lines)
        writer.line(sheetLine(line, rows, styles), rows, 0, 0);
    return title.join(QStringLiteral(" - "));
}

// Printed as the report is read: A4 across, every column on one page's width, the headings
// atop every page, the title above and the page number below.
PageSetup printedLike(const QString& title, int headingRow)
{
    PageSetup setup;
    setup.landscape = true;
    setup.paper = kPaperA4;
    setup.fitPagesWide = 1;
    setup.repeatFirstRow = setup.repeatLastRow = headingRow;
    if (!title.isEmpty())
        setup.header = QStringLiteral("&C") + r14::sheet::headerFooterText(title);
    setup.footer = kPageFooter;
    return setup;
}

// The sheet's rows, laid out on the caller's thread and written on another (rows()): they read
// only the dataset and what is set out here, never the report, whose handlers may run
// meanwhile (the legend's query, a preview laying out its pages).
class ReportSheetRows
{
public:
    ReportSheetRows(XlsxSheet& sheet, SheetStyles& styles, const Report& report, const MemDataset& rows)
        : m_sheet(sheet)
        , m_styles(styles)
        , m_rows(rows)
    {
        // The page header's captions are filled as the page prints, from the run's filter.
        report.pageHeader().fireBeforePrint();
        m_title = writeTitleBlock(sheet, styles, report, rows);
        sheet.beginRow(); // a blank line under the filters
        m_shape = sheetShape(report, rows, styles);
    }

    QString title() const { return m_title; }
    // How many report rows are written so far.
    int done() const { return m_done.load(std::memory_order_relaxed); }
    // Ends write() early: the workbook is not wanted any more.
    void stop() { m_stop.store(true, std::memory_order_relaxed); }

    void write()
    {
        m_breaks = groupBreaks(m_shape.groups, m_rows);
        // A filter covers the heading row down to the last quarter: filtering is on the
        // quarters, and the totals under the last of them (the grand total among them) stay in
        // view and add up what the filter shows.
        ReportSheetWriter counter(nullptr, m_styles);
        walkRows(counter, m_shape, m_breaks, m_rows);
        ReportSheetWriter writer(&m_sheet, m_styles);
        const int headingRow = writer.headings(m_shape.columns);
        m_sheet.freezeRowsAbove(headingRow + 1);
        m_sheet.setPageSetup(printedLike(m_title, headingRow));
        if (!m_shape.columns.empty() && counter.lastDetail() > 0)
            m_sheet.autofilter(headingRow, 0, headingRow + counter.lastDetail(), int(m_shape.columns.size()) - 1);

        m_shape.grandBlock.start(headingRow + 1);
        auto [grand, block] = walkRows(writer, m_shape, m_breaks, m_rows, &m_done, &m_stop);
        if (!grand.empty())
            writer.totals(m_shape.grandCaption, grand, 0, block);
        m_done.store(m_rows.recordCount(), std::memory_order_relaxed);
    }

private:
    XlsxSheet& m_sheet;
    SheetStyles& m_styles;
    const MemDataset& m_rows;
    SheetShape m_shape;
    QString m_title;
    std::vector<std::size_t> m_breaks;
    std::atomic<int> m_done{0};
    std::atomic<bool> m_stop{false};
};

// Stops the rows' writer when the caller leaves before it is done.
struct StopOnLeave
{
    ReportSheetRows& rows;
    ~StopOnLeave() { rows.stop(); }
};

// The legend as the summary prints it, once its handler has decided whether it shows and opened
// its rows; the child report gives the columns and totals.
bool writeLegendSheet(XlsxWorkbook& book, SheetStyles& styles, const Report& report, const MemDataset& legend,
                      const QString& title)
{
    const SubReport* child = nullptr;
    for (const auto& e : report.summary().elements())
        if (const auto* sub = dynamic_cast<const SubReport*>(e.get()); sub && sub->isShown())
            child = sub;
    if (!child || legend.recordCount() == 0)
        return false;

    XlsxSheet& sheet = book.addSheet(kLegendSheet);
    const Report& table = child->report();
    const std::vector<SheetColumn> columns = sheetColumns(table, table.title(), HeadingMatch::Covering);
    const std::vector<int> fields = fieldsOf(columns, legend);
    const std::vector<ColumnStyle> columnStyles = stylesOf(columns, styles);
    ReportSheetWriter writer(&sheet, styles);
    const int headingRow = writer.headings(columns);
    TotalBlock block;
    block.start(headingRow + 1);
    for (int r = 0; r < legend.recordCount(); ++r)
        writer.detail(columnStyles, fields, legend, r, 0);
    const SheetTotals totals = bandTotals(table.summary(), columns);
    std::vector<RunningTotal> running = runningTotals(totals, legend, styles);
    for (int r = 0; r < legend.recordCount(); ++r)
        add(running, legend, r);
    if (!running.empty())
        writer.totals(totals.caption.isEmpty() ? kLegendTotalCaption : totals.caption, running, 0, block);
    sheet.freezeRowsAbove(headingRow + 1);
    sheet.setPageSetup(printedLike(title, headingRow));
    return true;
}

} // namespace

XlsxExport writeShippingQuartersXlsx(ShippingQuartersRun& run, const QString& path, const XlsxProgress& progress)
{
    XlsxWorkbook book(path);
    SheetStyles styles(book);
    XlsxExport result;
    const Report& report = run.ppRelatorio();
    const MemDataset& rows = run.data().cds_Relatorio();
    ReportSheetRows reportRows(book.addSheet(kReportSheet), styles, report, rows);
    {
        // The report's rows are written while this thread runs the legend's query on its
        // connection; the workbook is the writer's alone until it is done. Leaving early (the
        // query failed, the caller cancelled) stops it and waits, in the future's destructor.
        std::future<void> writing = std::async(std::launch::async, [&reportRows] { reportRows.write(); });
        const StopOnLeave stopOnLeave{reportRows}; // before the future's destructor waits
        if (progress)
            progress(0, rows.recordCount());
        report.summary().fireBeforePrint();
        while (writing.wait_for(kProgressWait) != std::future_status::ready)
            if (progress)
                progress(reportRows.done(), rows.recordCount());
        writing.get();
    }
    if (progress)
        progress(rows.recordCount(), rows.recordCount());
    result.detailRows = rows.recordCount();
    result.legend = writeLegendSheet(book, styles, report, run.data().cdsLegenda(), reportRows.title());
    book.commit();
    return result;
}

} // namespace r14::shipping
