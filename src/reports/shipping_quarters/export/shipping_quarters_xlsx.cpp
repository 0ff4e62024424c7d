#include "reports/shipping_quarters/export/shipping_quarters_xlsx.h"

#include "platform/db/mem_dataset.h"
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

namespace r14::shipping {

using namespace r14::report;
using r14::db::MemDataset;
using r14::sheet::CellStyle;
using r14::sheet::XlsxSheet;
using r14::sheet::XlsxWorkbook;

namespace {

constexpr int kProgressEvery = 1000;
// How often the caller hears of the rows while they are written on another thread.
constexpr std::chrono::milliseconds kProgressWait{100};

// Texts of the page header at this size or larger are its title ("R14", the report's name).
constexpr double kTitleSize = 10;

// A sum or count of a footer: the sheet column it prints in, the field it reads.
struct RunningTotal
{
    int column;
    int field;
    bool counts;              // a count rather than a sum
    const CellStyle* style;   // the footer's number format, bold
    double value = 0;
};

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
    int level = 0;              // outline level of its rows; its own header and footer sit one up
    bool shows() const { return !header.empty() || !totals.empty(); }
};

std::vector<RunningTotal> runningTotals(const SheetTotals& totals, const MemDataset& rows, SheetStyles& styles)
{
    std::vector<RunningTotal> running;
    for (const SheetTotal& t : totals.totals)
        running.push_back({t.column, rows.fieldIndex(t.calc->field()), t.calc->calcKind() == CalcKind::Count,
                           &styles.number(t.calc->displayFormat(), true)});
    return running;
}

void add(std::vector<RunningTotal>& totals, const MemDataset& rows, int record)
{
    for (RunningTotal& t : totals) {
        if (t.counts)
            t.value += 1;
        else if (t.field >= 0) {
            bool isNull = false;
            t.value += rows.number(record, t.field, &isNull); // a missing value adds nothing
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

    // One printed line: labels as text, fields typed, in adjoining cells; the last runs on.
    void line(const SheetLine& cells, const MemDataset& rows, int record, int level)
    {
        if (count())
            return;
        m_sheet->beginRow(level);
        for (int c = 0; c < int(cells.size()); ++c) {
            const LineCell& cell = cells[c];
            if (cell.kind == LineCell::Kind::Label)
                m_sheet->text(c, cell.caption, *cell.text, cell.style.overflows);
            else if (cell.kind == LineCell::Kind::Field && cell.field >= 0 && record >= 0
                     && record < rows.recordCount())
                writeValue(*m_sheet, c, rows.value(record, cell.field), cell.style, m_styles);
        }
    }

    void totals(const QString& caption, std::vector<RunningTotal>& totals, int level)
    {
        if (count()) {
            for (RunningTotal& t : totals)
                t.value = 0;
            return;
        }
        m_sheet->beginRow(level);
        if (!caption.isEmpty())
            m_sheet->text(0, caption, m_styles.text(true), true);
        for (RunningTotal& t : totals) {
            m_sheet->number(t.column, t.value, *t.style);
            t.value = 0;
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
        if (count())
            return;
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

// The rows under the headings in print order: the header lines of each group that starts, the
// detail row, the totals of each group that ends. Returns the grand totals.
std::vector<RunningTotal> walkRows(ReportSheetWriter& writer, SheetShape shape, const std::vector<std::size_t>& breaks,
                                   const MemDataset& rows, std::atomic<int>* done = nullptr)
{
    std::vector<SheetGroup>& groups = shape.groups;
    auto footers = [&](std::size_t from) {
        for (std::size_t g = groups.size(); g-- > from;)
            if (!groups[g].totals.empty())
                writer.totals(groups[g].caption, groups[g].totals, groups[g].level - 1);
    };
    const int count = rows.recordCount();
    for (int r = 0; r < count; ++r) {
        const std::size_t broken = breaks[r];
        if (r > 0)
            footers(broken);
        for (std::size_t g = broken; g < groups.size(); ++g)
            for (const SheetLine& line : groups[g].header)
                writer.line(line, rows, r, groups[g].level - 1);
        writer.detail(shape.styles, shape.fields, rows, r, shape.detailLevel);
        for (SheetGroup& g : groups)
            add(g.totals, rows, r);
        add(shape.grand, rows, r);
        if (done && (r + 1) % kProgressEvery == 0)
            done->store(r + 1, std::memory_order_relaxed);
    }
    if (count > 0)
        footers(0);
    return std::move(shape.grand);
}

// The page header: its title (the largest texts, the smaller first: "R14 - Mapeamento ...")
// and its filter lines as the page prints them.
void writeTitleBlock(XlsxSheet& sheet, SheetStyles& styles, const Report& report, const MemDataset& rows)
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
        writeTitleBlock(sheet, styles, report, rows);
        sheet.beginRow(); // a blank line under the filters
        m_shape = sheetShape(report, rows, styles);
    }

    // How many report rows are written so far.
    int done() const { return m_done.load(std::memory_order_relaxed); }

    void write()
    {
        m_breaks = groupBreaks(m_shape.groups, m_rows);
        // A filter covers the heading row and every row under it but the grand total.
        ReportSheetWriter counter(nullptr, m_styles);
        walkRows(counter, m_shape, m_breaks, m_rows);
        ReportSheetWriter writer(&m_sheet, m_styles);
        const int headingRow = writer.headings(m_shape.columns);
        m_sheet.freezeRowsAbove(headingRow + 1);
        if (!m_shape.columns.empty())
            m_sheet.autofilter(headingRow, 0, headingRow + counter.counted(), int(m_shape.columns.size()) - 1);

        std::vector<RunningTotal> grand = walkRows(writer, m_shape, m_breaks, m_rows, &m_done);
        if (!grand.empty())
            writer.totals(m_shape.grandCaption, grand, 0);
        m_done.store(m_rows.recordCount(), std::memory_order_relaxed);
    }

private:
    XlsxSheet& m_sheet;
    SheetStyles& m_styles;
    const MemDataset& m_rows;
    SheetShape m_shape;
    std::vector<std::size_t> m_breaks;
    std::atomic<int> m_done{0};
};

// The legend as the summary prints it, once its handler has decided whether it shows and opened
// its rows; the child report gives the columns and totals.
bool writeLegendSheet(XlsxWorkbook& book, SheetStyles& styles, const Report& report, const MemDataset& legend)
{
    const SubReport* child = nullptr;
    for (const auto& e : report.summary().elements())
        if (const auto* sub = dynamic_cast<const SubReport*>(e.get()); sub && sub->isShown())
            child = sub;
    if (!child || legend.recordCount() == 0)
        return false;

    XlsxSheet& sheet = book.addSheet(kSheetLegenda);
    const Report& table = child->report();
    const std::vector<SheetColumn> columns = sheetColumns(table, table.title(), HeadingMatch::Covering);
    const std::vector<int> fields = fieldsOf(columns, legend);
    const std::vector<ColumnStyle> columnStyles = stylesOf(columns, styles);
    ReportSheetWriter writer(&sheet, styles);
    writer.headings(columns);
    for (int r = 0; r < legend.recordCount(); ++r)
        writer.detail(columnStyles, fields, legend, r, 0);
    const SheetTotals totals = bandTotals(table.summary(), columns);
    std::vector<RunningTotal> running = runningTotals(totals, legend, styles);
    for (int r = 0; r < legend.recordCount(); ++r)
        add(running, legend, r);
    if (!running.empty())
        writer.totals(totals.caption, running, 0);
    sheet.freezeRowsAbove(1);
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
    ReportSheetRows reportRows(book.addSheet(kSheetRelatorio), styles, report, rows);
    {
        // The report's rows are written while this thread runs the legend's query on its
        // connection; the workbook is the writer's alone until it is done. Leaving early (the
        // query failed) waits for it too, in the future's destructor.
        std::future<void> writing = std::async(std::launch::async, [&reportRows] { reportRows.write(); });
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
    result.legend = writeLegendSheet(book, styles, report, run.data().cdsLegenda());
    book.commit();
    return result;
}

} // namespace r14::shipping
