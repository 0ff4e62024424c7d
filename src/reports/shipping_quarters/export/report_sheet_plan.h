#pragma once
// What a laid-out report puts on a spreadsheet, read from the report itself (its template as
// the run arranged it), so the sheet follows the printed page without a list of its own:
//   - the columns: the detail band's field texts that print (shown, of some width), left to
//     right, each with the heading printed above it;
//   - the lines of text a band prints (the page header's filter lines, a group header's
//     "Pedido: ... NF: ... Cliente: ..."), as label and field cells in reading order;
//   - the totals: each group footer's and the summary's printed sums and counts, with the
//     footer's caption ("Total Produto", ..., "Total Geral").
// Nothing is printed or fetched here: handlers that fill captions must have run before.

#include <QString>

#include <vector>

namespace r14::report {
class Band;
class DbCalc;
class DbText;
class Report;
class TextElement;
} // namespace r14::report

namespace r14::shipping {

struct SheetColumn
{
    const r14::report::DbText* value; // the detail element (a DB text or memo)
    QString heading;
};

// One printed line of a band: its text elements left to right.
using BandLine = std::vector<const r14::report::TextElement*>;

struct SheetTotal
{
    const r14::report::DbCalc* calc;
    int column; // the sheet column of the field it sums or counts
};

struct SheetTotals
{
    QString caption; // empty when the band prints none
    std::vector<SheetTotal> totals;
};

// How the heading of a column is found among the labels of the band that heads it.
enum class HeadingMatch {
    // The arrangement gives a heading caption and its value the same left edge and width.
    SameBox,
    // The value's centre lies under the label: captions that span several columns (a
    // "Traseiro" over its pieces and weights) head each of them.
    Covering,
};

// The printed columns of `report`'s detail band, headed by the labels of `headings` (the
// band that prints them).
std::vector<SheetColumn> sheetColumns(const r14::report::Report& report, const r14::report::Band& headings,
                                      HeadingMatch match);

// The band that heads the detail columns: the innermost visible group header holding a
// label in the box of a detail value; null when none does.
const r14::report::Band* headingBand(const r14::report::Report& report);

// The lines `band` prints, top to bottom; labels that head a column in `columns` are left out
// (they go to the heading row), and so are empty captions.
std::vector<BandLine> bandLines(const r14::report::Band& band, const std::vector<SheetColumn>& columns = {});

// The printed totals of a footer or summary band placed in `columns` (by the field they add
// up); a total whose field has no column is left out, as it would print in no column.
SheetTotals bandTotals(const r14::report::Band& band, const std::vector<SheetColumn>& columns);

// Whether an element prints: shown (with its regions) and of some width.
bool prints(const r14::report::TextElement& element);

} // namespace r14::shipping
