#include "reports/shipping_quarters/export/shipping_quarters_xlsx.h"

#include "platform/db/mem_dataset.h"
#include "platform/report/report.h"
#include "platform/sheet/xlsx_workbook.h"
#include "reports/shipping_quarters/export/report_sheet_plan.h"
#include "reports/shipping_quarters/export/sheet_cells.h"
#include "reports/shipping_quarters/shipping_quarters_data.h"
#include "reports/shipping_quarters/shipping_quarters_run.h"

#include <algorithm>

namespace r14::shipping {

using namespace r14::report;
using r14::db::MemDataset;
using r14::sheet::XlsxSheet;
using r14::sheet::XlsxWorkbook;

namespace {

constexpr int kProgressEvery = 1000;

// Texts of the page header at this size or larger are its title ("R14", the report's name).
constexpr double kTitleSize = 10;

// A sum or count of a footer, with the field it reads.
struct RunningTotal
{
    SheetTotal where;
    int field;
    double value = 0;
};

// A group of the report as the sheet shows it.
struct SheetGroup
{
    int field = -1;             // its break field among the rows
    std::vector<BandLine> header;
    QString caption;
    std::vector<RunningTotal> totals;
    int level = 0;              // outline level of its rows; its own header and footer sit one up
    bool shows() const { return !header.empty() || !totals.empty(); }
};

std::vector<RunningTotal> runningTotals(const SheetTotals& totals, const MemDataset& rows)
{
    std::vector<RunningTotal> running;
    for (const SheetTotal& t : totals.totals)
        running.push_back({t, rows.fieldIndex(t.calc->field())});
    return running;
}

void add(std::vector<RunningTotal>& totals, const MemDataset& rows, int record)
{
    for (RunningTotal& t : totals) {
        if (t.where.calc->calcKind() == CalcKind::Count)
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
    void line(const BandLine& texts, const MemDataset& rows, int record, int level)
    {
        if (count())
            return;
        m_sheet->beginRow(level);
        for (int c = 0; c < int(texts.size()); ++c) {
            const TextElement& e = *texts[c];
            const bool last = c + 1 == int(texts.size());
            if (const auto* label = dynamic_cast<const Label*>(&e)) {
                m_sheet->text(c, label->caption(), m_styles.text(e.font().bold), last);
            } else if (const auto* field = dynamic_cast<const DbText*>(&e)) {
                const int index = rows.fieldIndex(field->field());
                if (index >= 0 && record >= 0 && record < rows.recordCount())
                    writeValue(*m_sheet, c, rows.value(record, index), e, m_styles, e.font().bold, last);
            }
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
            m_sheet->number(t.where.column, t.value, m_styles.number(t.where.calc->displayFormat(), true));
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
        result.push_back({&styles.number(c.value->displayFormat()), c.value->blankWhenZero()});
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
            group.header = bandLines(g->header(), shape.columns);
        if (g->footer().isVisible()) {
            const SheetTotals totals = bandTotals(g->footer(), shape.columns);
            group.caption = totals.caption;
            group.totals = runningTotals(totals, rows);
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
        shape.grand = runningTotals(totals, rows);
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
                                   const MemDataset& rows, const XlsxProgress& progress)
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
            for (const BandLine& line : groups[g].header)
                writer.line(line, rows, r, groups[g].level - 1);
        writer.detail(shape.styles, shape.fields, rows, r, shape.detailLevel);
        for (SheetGroup& g : groups)
            add(g.totals, rows, r);
        add(shape.grand, rows, r);
        if (progress && (r + 1) % kProgressEvery == 0)
            progress(r + 1, count);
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
        writer.line(line, rows, 0, 0);
}

void writeReportSheet(XlsxSheet& sheet, SheetStyles& styles, const Report& report, const MemDataset& rows,
                      const XlsxProgress& progress)
{
    // The page header's captions are filled as the page prints, from the run's filter.
    report.pageHeader().fireBeforePrint();
    writeTitleBlock(sheet, styles, report, rows);
    sheet.beginRow(); // a blank line under the filters

    const SheetShape shape = sheetShape(report, rows, styles);
    const std::vector<std::size_t> breaks = groupBreaks(shape.groups, rows);

    // A filter covers the heading row and every row under it but the grand total.
    ReportSheetWriter counter(nullptr, styles);
    walkRows(counter, shape, breaks, rows, {});
    ReportSheetWriter writer(&sheet, styles);
    const int headingRow = writer.headings(shape.columns);
    sheet.freezeRowsAbove(headingRow + 1);
    if (!shape.columns.empty())
        sheet.autofilter(headingRow, 0, headingRow + counter.counted(), int(shape.columns.size()) - 1);

    std::vector<RunningTotal> grand = walkRows(writer, shape, breaks, rows, progress);
    if (!grand.empty())
        writer.totals(shape.grandCaption, grand, 0);
    if (progress)
        progress(rows.recordCount(), rows.recordCount());
}

// The legend as the summary prints it: its handler decides whether it shows and opens its
// rows; the child report gives the columns and totals.
bool writeLegendSheet(XlsxWorkbook& book, SheetStyles& styles, const Report& report, const MemDataset& legend)
{
    report.summary().fireBeforePrint();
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
    std::vector<RunningTotal> running = runningTotals(totals, legend);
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
    writeReportSheet(book.addSheet(kSheetRelatorio), styles, report, rows, progress);
    result.detailRows = rows.recordCount();
    result.legend = writeLegendSheet(book, styles, report, run.data().cdsLegenda());
    book.commit();
    return result;
}

} // namespace r14::shipping
