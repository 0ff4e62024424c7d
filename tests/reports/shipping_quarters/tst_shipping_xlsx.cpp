// The shipping-quarters report as a spreadsheet, read back from the file (unzip and the sheets'
// XML) and held against the same run printed to PDF: the rows, every total in print order, the
// columns the hide options leave, typed numbers, dates and times, the outline and the legend.

#include "pdf_pages.h"
#include "shipping_fixture.h"
#include "support/build_machine_tool.h"
#include "support/special_files.h"
#include "support/temp_dir.h"
#include "support/xlsx_reader.h"

#include "platform/db/mem_dataset.h"
#include "platform/files/file_error.h"
#include "platform/report/report_output.h"
#include "reports/shipping_quarters/export/sheet_cells.h"
#include "reports/shipping_quarters/export/shipping_quarters_xlsx.h"
#include "reports/shipping_quarters/filter_captions.h"
#include "reports/shipping_quarters/shipping_quarters_data.h"
#include "reports/shipping_quarters/shipping_quarters_run.h"

#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

using r14::shipping::RunOutcome;
using r14::shipping::ShippingQuartersFilter;
using r14::shipping::ShippingQuartersRun;
using namespace r14::test;

namespace {

// Every test that opens the report's file looks the main sheet up by this exact name, and the
// legend test also holds it as the first of the sheet names.
const QString kSheet = QStringLiteral("Relatório");

// Two quarter groups, two shipping dates, three orders with their invoices, two products in one
// order and a negative weight, so that every group level breaks and sums more than one row.
struct Quarter
{
    int family;
    int order;
    int sequence;
    double weight;
    const char* result;
};

class ShippingXlsxTest : public ::testing::Test
{
protected:
    virtual std::vector<Quarter> quarters() const
    {
        return {
            {FamDianteiro, 1, 1, 100.5, "A"},   {FamDianteiro, 1, 2, 99.25, "A"},
            {FamPontaAgulha, 1, 3, 50.125, "B"}, {FamPontaAgulha, 1, 4, -2.5, "B"},
            {FamPontaAgulha2, 1, 5, 1234.5, "B"}, {FamPontaAgulha, 2, 6, 60.0, "B"},
            {FamDianteiro, 3, 7, 120.0, "C"},   {FamDianteiro, 3, 8, 130.25, "C"},
        };
    }

    void SetUp() override
    {
        for (const Quarter& q : quarters()) {
            Piece p;
            p.family = q.family;
            p.order = q.order;
            p.sequence = q.sequence;
            p.loadedWeight = p.entryWeight = q.weight;
            p.result = QString::fromLatin1(q.result);
            p.billingDate = q.order == 3 ? QDate(2026, 12, 11) : QDate(2026, 12, 10);
            p.loadedAt = QDateTime(QDate(2026, 12, 10), QTime(9, 30, 15));
            fixture.addPiece(p);
        }
        for (int order : {1, 2, 3})
            fixture.addInvoice(order, 500 + order);
        run = std::make_unique<ShippingQuartersRun>(fixture.connection());
        run->open();
    }

    // With the date filters off no piece is dropped for its date, so all eight reach the report.
    // The production line stays set, and tests change single options on the copy they get back.
    static ShippingQuartersFilter allFiltersOff()
    {
        ShippingQuartersFilter f;
        f.productionLine = kLine;
        f.slaughterDateFilter = false;
        f.loadingDateFilter = false;
        return f;
    }

    // Runs the report and writes it as a spreadsheet; returns the file.
    QString writeSheet(ShippingQuartersFilter filter, const QString& name = QStringLiteral("r.xlsx"))
    {
        // The filter was taken by value, so the caller's own stays as it was set. The codes are
        // described before execute, and the title block is later expected to show texts such as
        // "30 - Dianteiro".
        r14::shipping::describeCodes(filter);
        // This is EXPECT and not ASSERT because a fatal assertion returns without a value, which a
        // function returning a QString cannot do.
        EXPECT_EQ(run->execute(filter), RunOutcome::Opened);
        const QString path = out.file(name);
        // Without this, a second export in the same test would add its counts after those of the
        // first, and the growing order would be lost.
        progress.clear();
        written = r14::shipping::writeShippingQuartersXlsx(*run, path, [this](int done, int total) {
            progress.emplace_back(done, total);
        });
        return path;
    }

    // The total rows of a sheet as the printed page words them ("Total NF 3 Peças 1.282,125 kg").
    static QStringList totalLines(const XlsxSheet& sheet)
    {
        const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
        QStringList lines;
        for (const XlsxRow& row : sheet.rows) {
            if (!row.text(0).startsWith(QLatin1String("Total ")))
                continue;
            QString line = row.text(0);
            for (const auto& [column, cell] : row.cells) {
                if (!cell.numeric)
                    continue;
                // The number format tells the two figures apart: one with decimals, such as
                // #,##0.000, is a weight, and one without is a count. So 1282.125 becomes "
                // 1.282,125 kg" with Brazilian separators, and 3 becomes " 3 Peças".
                line += cell.numberFormat.contains(QLatin1Char('.'))
                            ? QStringLiteral(" %1 kg").arg(pt.toString(cell.number, 'f', 3))
                            : QStringLiteral(" %1 Peças").arg(cell.number);
            }
            lines << line;
        }
        return lines;
    }

    // The numbers of the rows of quarters: those of the deepest outline level.
    static std::vector<int> quarterRows(const XlsxSheet& sheet)
    {
        int deepest = 0;
        for (const XlsxRow& row : sheet.rows)
            deepest = std::max(deepest, row.outlineLevel);
        std::vector<int> numbers;
        for (const XlsxRow& row : sheet.rows)
            if (row.outlineLevel == deepest)
                numbers.push_back(row.number);
        return numbers;
    }

    static int detailRows(const XlsxSheet& sheet) { return int(quarterRows(sheet).size()); }

    ShippingFixture fixture;
    TempDir out;
    // Declared after the fixture, so it is destroyed before it and never outlives the fixture
    // whose connection it was given.
    std::unique_ptr<ShippingQuartersRun> run;
    r14::shipping::XlsxExport written;
    std::vector<std::pair<int, int>> progress; // what the caller heard while it was written
};

// Weights of one decimal whose running double sums pick up noise, in groups of one row and of
// several.
class ShippingXlsxDecimalsTest : public ShippingXlsxTest
{
protected:
    std::vector<Quarter> quarters() const override
    {
        std::vector<Quarter> q = {
            {FamDianteiro, 1, 1, 100.1, "A"},   {FamDianteiro, 1, 2, 99.7, "A"},
            {FamDianteiro, 1, 3, 0.7, "A"},     {FamDianteiro, 1, 4, 0.2, "B"},
            {FamDianteiro, 1, 5, 0.1, "B"},     {FamPontaAgulha, 2, 6, 1234.3, "B"},
            {FamPontaAgulha, 2, 7, 98.6, "C"},  {FamPontaAgulha, 3, 8, 60.3, "C"},
            {FamTraseiro, 3, 9, 3160.7, "C"},
        };
        // Ten tenths, which add up to 0.9999999999999999 as doubles.
        for (int sequence = 10; sequence < 20; ++sequence)
            q.push_back({FamTraseiro, 3, sequence, 0.1, "C"});
        return q;
    }
};

// What a spreadsheet computes for "SUBTOTAL(9,F12:F20)" or "SUBTOTAL(2,...)" over the sheet as
// read back: the numbers of the column in those rows, nested SUBTOTALs left out. Unfiltered.
std::optional<double> computedSubtotal(const XlsxSheet& sheet, const QString& formula)
{
    static const QRegularExpression shape(QStringLiteral("^SUBTOTAL\\((9|2),([A-Z]+)(\\d+):([A-Z]+)(\\d+)\\)$"));
    const QRegularExpressionMatch m = shape.match(formula);
    if (!m.hasMatch() || m.captured(2) != m.captured(4))
        return std::nullopt;
    const int column = columnOf(m.captured(2));
    double sum = 0;
    int count = 0;
    for (int r = m.captured(3).toInt(); r <= m.captured(5).toInt(); ++r) {
        const XlsxRow* row = sheet.row(r);
        const XlsxCell* cell = row ? row->cell(column) : nullptr;
        if (!cell || !cell->numeric || cell->formula.startsWith(QLatin1String("SUBTOTAL(")))
            continue;
        sum += cell->number;
        ++count;
    }
    return m.captured(1) == u"9" ? sum : count;
}

double toGrams(double kg)
{
    return std::round(kg * 1000) / 1000;
}

// Every total of the sheets is a SUBTOTAL formula over the rows it adds up, whose kept value
// is what the page prints, exact to the gram, and what the formula computes.
TEST_F(ShippingXlsxDecimalsTest, TotalsAreSubtotalsOfTheirRowsKeepingThePrintedExactValues)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    const struct
    {
        const char* why;
        bool chamber;
    } cases[] = {
        {"every column", true},
        // The sequence column is then the second: the headers' dates and product codes
        // stand in it, so no formula may count over them.
        {"no chamber", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ShippingQuartersFilter filter = allFiltersOff();
        filter.showChamber = c.chamber;
        const XlsxFile book(writeSheet(filter, QStringLiteral("r%1.xlsx").arg(++n)));
        const QString pdf = out.file(QStringLiteral("r%1.pdf").arg(n));
        r14::report::renderToPdf(run->ppRelatorio(), pdf);
        const XlsxSheet* sheet = book.sheet(kSheet);
        ASSERT_NE(sheet, nullptr);
        const QStringList printed = PdfPages(pdf).totals();
        EXPECT_EQ(printed.last(), QStringLiteral("Total Geral 19 Peças 4.755,700 kg")); // worked out by hand
        EXPECT_EQ(totalLines(*sheet), printed);

        int formulas = 0;
        for (const XlsxSheet* s : {sheet, book.sheet(QStringLiteral("Legenda"))}) {
            ASSERT_NE(s, nullptr);
            for (const XlsxRow& row : s->rows) {
                if (!row.text(0).startsWith(QLatin1String("Total")))
                    continue;
                for (const auto& [column, cell] : row.cells) {
                    if (!cell.numeric)
                        continue;
                    SCOPED_TRACE(qPrintable(QStringLiteral("%1 row %2: %3").arg(s->name).arg(row.number).arg(cell.formula)));
                    EXPECT_EQ(cell.number, toGrams(cell.number)) << "more than 3 decimals: " << qPrintable(cell.text);
                    if (cell.formula.isEmpty())
                        continue;
                    ++formulas;
                    const std::optional<double> computed = computedSubtotal(*s, cell.formula);
                    ASSERT_TRUE(computed.has_value());
                    EXPECT_EQ(toGrams(*computed), cell.number);
                }
            }
        }
        const int totals = int(printed.size()) * 2 + 4 * 2; // a count and a weight on each line; the legend's
        if (c.chamber)
            EXPECT_EQ(formulas, totals);
        else
            EXPECT_GE(formulas, totals / 2) << "the weights still add up";
    }
}

TEST_F(ShippingXlsxTest, RowsAndEveryTotalMatchThePrintedReport)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    const XlsxFile book(writeSheet(allFiltersOff()));
    const QString pdf = out.file(QStringLiteral("r.pdf"));
    r14::report::renderToPdf(run->ppRelatorio(), pdf);

    const XlsxSheet* sheet = book.sheet(kSheet);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(written.detailRows, 8);
    EXPECT_EQ(detailRows(*sheet), run->data().cds_Relatorio().recordCount());
    const QStringList printed = PdfPages(pdf).totals();
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_EQ(printed.last(), QStringLiteral("Total Geral 8 Peças 1.792,125 kg")); // worked out by hand
    EXPECT_EQ(totalLines(*sheet), printed);

    // The rows are written on another thread; the caller hears a count that only grows, on its
    // own thread, and all of them at the end.
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), std::make_pair(8, 8));
}

TEST_F(ShippingXlsxTest, TitleBlockHeadingsFrozenAndFilterOverTheColumns)
{
    ShippingQuartersFilter filter = allFiltersOff();
    filter.family = FamDianteiro * 10;
    const XlsxFile book(writeSheet(filter));
    const XlsxSheet* sheet = book.sheet(kSheet);
    ASSERT_NE(sheet, nullptr);

    EXPECT_EQ(sheet->rows.at(0).text(0), QStringLiteral("R14 - Mapeamento Expedição Quartos"));
    const XlsxRow* family = sheet->rowStartingWith(QStringLiteral("Família:"));
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->text(1), QStringLiteral("30 - Dianteiro"));
    ASSERT_NE(sheet->rowStartingWith(QStringLiteral("Habilitação:")), nullptr);
    EXPECT_EQ(sheet->rowStartingWith(QStringLiteral("Habilitação:"))->text(1), QStringLiteral("<Todas>"));
    EXPECT_EQ(sheet->rowStartingWith(QStringLiteral("Data do Abate:")), nullptr) << "its filter is off";

    EXPECT_EQ(sheet->headings(), (QStringList{"Câmara", "Lote", "Sequêncial", "Banda", "SISBOV", "Peso (kg)", "SIF",
                                            "Horário da Expedição", "Habilitação", "Conforme Para"}));
    // The filter ends at the last quarter: the totals under it stay in view while filtering.
    EXPECT_EQ(sheet->autofilter, QStringLiteral("A%1:J%2").arg(sheet->frozenRows).arg(quarterRows(*sheet).back()));
    for (const auto& [column, width] : sheet->columnWidths)
        EXPECT_GE(width, sheet->headings().value(column).size()) << "column " << column;
}

TEST_F(ShippingXlsxTest, HiddenColumnsAreLeftOutAsOnThePage)
{
    const struct
    {
        const char* why;
        // The initialisers below fill these flags in this order, so "no weight nor time" is true,
        // true, false, false. Reordering the fields would silently swap the options.
        bool chamber, conforme, time, weight;
        QStringList headings;
    } cases[] = {
        {"no chamber", false, true, true, true,
         {"Lote", "Sequêncial", "Banda", "SISBOV", "Peso (kg)", "SIF", "Horário da Expedição", "Habilitação",
          "Conforme Para"}},
        {"no weight nor time", true, true, false, false,
         {"Câmara", "Lote", "Sequêncial", "Banda", "SISBOV", "SIF", "Habilitação", "Conforme Para"}},
        {"no conforme", true, false, true, true,
         {"Câmara", "Lote", "Sequêncial", "Banda", "SISBOV", "Peso (kg)", "SIF", "Horário da Expedição",
          "Habilitação"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ShippingQuartersFilter filter = allFiltersOff();
        filter.showChamber = c.chamber;
        filter.showConformePara = c.conforme;
        filter.showLoadingTime = c.time;
        filter.showLoadingWeight = c.weight;
        // Each case writes a file of its own, r1.xlsx to r3.xlsx, while the same run is executed
        // again with the new options.
        const XlsxFile book(writeSheet(filter, QStringLiteral("r%1.xlsx").arg(++n)));
        const XlsxSheet* sheet = book.sheet(kSheet);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->headings(), c.headings);
        // A hidden weight prints no weight total either.
        const XlsxRow* grand = sheet->rowStartingWith(QStringLiteral("Total Geral"));
        ASSERT_NE(grand, nullptr);
        int figures = 0;
        // A numeric cell adds one, so the grand total row gives 2 for pieces and weight, or 1 when
        // only the pieces are left.
        for (const auto& [column, cell] : grand->cells)
            figures += cell.numeric;
        EXPECT_EQ(figures, c.weight ? 2 : 1);
    }
}

TEST_F(ShippingXlsxTest, NumbersDatesAndTimesAreTypedInTheReportsFormats)
{
    const XlsxFile book(writeSheet(allFiltersOff()));
    const XlsxSheet* sheet = book.sheet(kSheet);
    ASSERT_NE(sheet, nullptr);
    const QStringList heads = sheet->headings();
    // Level 4 is a piece's row, below family, date, order and product. The first one is sequence 1
    // of order 1, in the Dianteiro group, hence the 100.5 expected below.
    const auto detail = std::find_if(sheet->rows.begin(), sheet->rows.end(),
                                     [](const XlsxRow& row) { return row.outlineLevel == 4; });
    ASSERT_NE(detail, sheet->rows.end());
    const XlsxRow& first = *detail;

    const XlsxCell* weight = first.cell(int(heads.indexOf(QStringLiteral("Peso (kg)"))));
    ASSERT_NE(weight, nullptr);
    EXPECT_TRUE(weight->numeric);
    EXPECT_EQ(weight->numberFormat, QStringLiteral("#,##0.000;-#,##0.000"));
    EXPECT_DOUBLE_EQ(weight->number, 100.5);

    const XlsxCell* time = first.cell(int(heads.indexOf(QStringLiteral("Horário da Expedição"))));
    ASSERT_NE(time, nullptr);
    EXPECT_TRUE(time->isDate());
    EXPECT_EQ(time->numberFormat, QStringLiteral("hh:mm:ss"));
    // A time is stored as a fraction of a day: 09:30:15 is 34215 seconds of 86400, about 0.396007.
    // A value below 1 also shows that the loading date was left out. The fraction is not exact in
    // binary, so a small tolerance is allowed.
    EXPECT_NEAR(time->number, (9 * 3600 + 30 * 60 + 15) / 86400.0, 1e-9);

    const XlsxRow* shipped = sheet->rowStartingWith(QStringLiteral("Data Expedição:"));
    ASSERT_NE(shipped, nullptr);
    ASSERT_NE(shipped->cell(1), nullptr);
    EXPECT_TRUE(shipped->cell(1)->isDate());
    EXPECT_EQ(shipped->cell(1)->numberFormat, QStringLiteral("dd/mm/yyyy"));
    // Spreadsheet dates count days from 30 December 1899, which makes 10 December 2026 day 46366.
    // It is a whole number, so it can be compared without a tolerance.
    EXPECT_DOUBLE_EQ(shipped->cell(1)->number, double(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 10))));

    const XlsxCell* sequence = first.cell(int(heads.indexOf(QStringLiteral("Sequêncial"))));
    ASSERT_NE(sequence, nullptr);
    EXPECT_TRUE(sequence->numeric);
}

TEST_F(ShippingXlsxTest, OutlineFoldsEachGroupToItsHeaderAndTotals)
{
    const XlsxFile book(writeSheet(allFiltersOff()));
    const XlsxSheet* sheet = book.sheet(kSheet);
    ASSERT_NE(sheet, nullptr);
    // A group's header and its total share a level and the rows between them lie deeper, so
    // folding the group leaves both in view. For example, "Produto:" and "Total Produto" are at 3
    // and the pieces between them at 4.
    const struct
    {
        QString first;
        int level;
    } expected[] = {
        {"Dianteiro", 0},      {"Data Expedição:", 1}, {"Rastreabilidade:", 1}, {"Pedido:", 2},
        {"Produto:", 3},       {"Total Produto", 3},   {"Total NF", 2},         {"Total Data", 1},
        {"Total Família", 0},  {"Total Geral", 0},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(qPrintable(e.first));
        // The search starts below the frozen rows, so a caption in the title block cannot be taken
        // for a group header. It stops at the first match, so the first group of each kind is the
        // one checked.
        const XlsxRow* row = sheet->rowStartingWith(e.first, sheet->frozenRows);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->outlineLevel, e.level);
    }
}

TEST_F(ShippingXlsxTest, LegendSheetHoldsTheLegendAndItsTotalsUnlessHidden)
{
    const XlsxFile book(writeSheet(allFiltersOff()));
    EXPECT_TRUE(written.legend);
    // This has to be fatal: it proves that the legend sheet exists before the pointer to it is
    // used below.
    ASSERT_EQ(book.sheetNames(), (QStringList{kSheet, QStringLiteral("Legenda")}));
    const XlsxSheet* legend = book.sheet(QStringLiteral("Legenda"));
    const r14::db::MemDataset& rows = run->data().cdsLegenda();
    // One heading row, one row for each legend record and one total row. The records are counted
    // here, before the second writeSheet executes the run again.
    ASSERT_EQ(int(legend->rows.size()), 1 + rows.recordCount() + 1);
    EXPECT_EQ(legend->rows.front().text(0), QStringLiteral("Habilitação"));
    EXPECT_EQ(legend->rows.front().text(2), QStringLiteral("Traseiro Peças"));
    // The total row: all quarters and their weight under "Total Geral".
    const XlsxRow& total = legend->rows.back();
    // The last two headings are the overall pieces and weight, so with n heading cells, counted
    // from 0, the pieces are in column n - 2 and the weight in n - 1.
    const int pieces = int(legend->rows.front().cells.size()) - 2;
    ASSERT_NE(total.cell(pieces), nullptr);
    EXPECT_EQ(total.cell(pieces)->number, 8);
    ASSERT_NE(total.cell(pieces + 1), nullptr);
    EXPECT_DOUBLE_EQ(total.cell(pieces + 1)->number, 1792.125);

    ShippingQuartersFilter hidden = allFiltersOff();
    hidden.showLegend = false;
    const XlsxFile without(writeSheet(hidden, QStringLiteral("sem-legenda.xlsx")));
    // The second export has replaced the result, so this now speaks of the workbook without a
    // legend.
    EXPECT_FALSE(written.legend);
    EXPECT_EQ(without.sheetNames(), QStringList{kSheet});
}

// The fixture ships no hind-quarters: the legend prints nothing under "Traseiro", in its rows
// and in its total line alike, and the total line says what it is.
TEST_F(ShippingXlsxTest, LegendTotalLineIsCaptionedAndLeavesEmptyAGroupWithNothing)
{
    const XlsxFile book(writeSheet(allFiltersOff()));
    const XlsxSheet* legend = book.sheet(QStringLiteral("Legenda"));
    ASSERT_NE(legend, nullptr);
    const XlsxRow& headings = legend->rows.front();
    const XlsxRow& total = legend->rows.back();
    EXPECT_EQ(total.text(0), QStringLiteral("Total"));
    for (const auto& [column, heading] : headings.cells) {
        SCOPED_TRACE(qPrintable(heading.text));
        if (heading.text.startsWith(QLatin1String("Traseiro"))) {
            for (const XlsxRow& row : legend->rows)
                EXPECT_EQ(row.cell(column) == nullptr, row.number > 1) << "row " << row.number;
        } else if (heading.text.startsWith(QLatin1String("Total Geral"))) {
            ASSERT_NE(total.cell(column), nullptr);
            EXPECT_FALSE(total.cell(column)->formula.isEmpty());
        }
    }
}

// Printed from the spreadsheet, each sheet comes out as the report reads: A4 across, all its
// columns on one page's width, the headings atop every page, the report's title above and the
// page number below.
TEST_F(ShippingXlsxTest, SheetsPrintOnA4LandscapeOnePageWideWithHeadingsTitleAndPageNumbers)
{
    const XlsxFile book(writeSheet(allFiltersOff()));
    for (const QString& name : {kSheet, QStringLiteral("Legenda")}) {
        SCOPED_TRACE(qPrintable(name));
        const XlsxSheet* sheet = book.sheet(name);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->pageSetup.at(QStringLiteral("orientation")), QStringLiteral("landscape"));
        EXPECT_EQ(sheet->pageSetup.at(QStringLiteral("paperSize")), QStringLiteral("9"));
        EXPECT_TRUE(sheet->fitToPage);
        EXPECT_EQ(sheet->pageSetup.count(QStringLiteral("fitToWidth")), 0u) << "the default: one page wide";
        EXPECT_EQ(sheet->pageSetup.at(QStringLiteral("fitToHeight")), QStringLiteral("0")) << "as many pages down as it takes";
        EXPECT_EQ(sheet->printTitles, QStringLiteral("$%1:$%1").arg(sheet->frozenRows));
        EXPECT_EQ(sheet->header, QStringLiteral("&CR14 - Mapeamento Expedição Quartos"));
        EXPECT_EQ(sheet->footer, QStringLiteral("&CPágina &P de &N"));
    }
}

TEST_F(ShippingXlsxTest, AFolderThatCannotTakeTheFileFailsWithTheSystemsReason)
{
    const struct
    {
        const char* why;
        QString path;
        QString reason;
    } cases[] = {
        {"a missing folder", out.file(QStringLiteral("nowhere/r.xlsx")), QStringLiteral("No such file or directory")},
        {"a folder that is a file", out.file(QStringLiteral("plain/r.xlsx")), r14::test::notAFolderReason()},
    };
    QFile plain(out.file(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ShippingQuartersFilter filter = allFiltersOff();
    r14::shipping::describeCodes(filter);
    ASSERT_EQ(run->execute(filter), RunOutcome::Opened);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        try {
            r14::shipping::writeShippingQuartersXlsx(*run, c.path);
            ADD_FAILURE() << "written";
        } catch (const r14::files::FileError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("cannot write %1: %2").arg(c.path, c.reason));
        }
    }
}

// A loading time reads as Qt's own parser reads it in the "HH:mm:ss" format, whatever the text.
TEST(SheetCellsTest, TimeOfDayAgreesWithQtsParser)
{
    // No expected answers are listed, because Qt's parser supplies them. All but "07:05:9" are
    // eight characters long, so a length check alone cannot sort them: they try the limits of each
    // part, spaces, a sign, a letter, other separators and digits outside ASCII.
    const QString texts[] = {
        QStringLiteral("07:05:09"), QStringLiteral("00:00:00"), QStringLiteral("23:59:59"),
        QStringLiteral("24:00:00"), QStringLiteral("12:60:00"), QStringLiteral("12:00:60"),
        QStringLiteral(" 7:05:09"), QStringLiteral("7:05:09 "), QStringLiteral("1a:00:00"),
        QStringLiteral("07-05-09"), QStringLiteral("07:05:9"),  QStringLiteral("+7:05:09"),
        QString::fromUtf8("\u0660\u0667:\u0660\u0665:\u0660\u0669"), // Arabic-Indic digits
        QString::fromUtf8("\uff10\uff17:05:09"),                         // full-width digits
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QTime qt = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
        QTime ours;
        const bool isTime = r14::shipping::isTimeOfDay(text, ours);
        EXPECT_EQ(isTime, qt.isValid());
        // The parsed value is compared only when the text was accepted; for a rejected one the
        // agreement on validity is the whole check.
        if (isTime) {
            EXPECT_EQ(ours, qt);
        }
    }
}

} // namespace
