#pragma once
// A spreadsheet file (XLSX) read back for the tests: unzipped with `unzip` and its sheets'
// XML read with QXmlStreamReader. Only what the tests compare is kept: the sheets by name, each
// row's outline level and cells (text or number, a formula with its kept value, and the number
// format of the cell's style), the frozen rows, the filter range, the column widths and how the
// sheet prints. Texts read as a spreadsheet shows them: "_xHHHH_" is the character U+HHHH.

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace r14::test {

struct XlsxCell
{
    bool numeric = false;
    QString text;        // a text cell's text; a number as written in the file
    double number = 0;
    QString numberFormat; // of the cell's style; empty for General
    QString formula;      // without its "="; empty for a plain value (`number` is its kept value)

    // A number shown as a date or time: its format has day, month, year or hour parts.
    bool isDate() const;
};

struct XlsxRow
{
    int number = 0;        // as the sheet counts rows, from 1
    int outlineLevel = 0;
    std::map<int, XlsxCell> cells; // by column, from 0

    // A cell's text ("" for an empty cell or a number).
    QString text(int column) const;
    const XlsxCell* cell(int column) const;
};

struct XlsxSheet
{
    QString name;
    std::vector<XlsxRow> rows;
    int frozenRows = 0;   // rows kept in view above the scrolling part
    QString autofilter;   // e.g. "A9:J120"; empty without one
    std::map<int, double> columnWidths; // by column, from 0
    // How it prints: the page set-up's attributes as written (orientation, paperSize,
    // fitToWidth, fitToHeight), whether it fits to pages, the header and footer texts and the
    // rows repeated atop every page ("$9:$9").
    std::map<QString, QString> pageSetup;
    bool fitToPage = false;
    QString header;
    QString footer;
    QString printTitles;

    // The first row below row `after` whose first cell reads `text`; null when none does.
    const XlsxRow* rowStartingWith(const QString& text, int after = 0) const;
    // The row of that number; null for a row without cells.
    const XlsxRow* row(int number) const;
    // The texts of the heading row: the last row kept in view.
    QStringList headings() const;
};

class XlsxFile
{
public:
    // Reads `path`; a file that does not unzip or parse fails the running test.
    explicit XlsxFile(const QString& path);

    QStringList sheetNames() const;
    // Null when the workbook has no sheet of that name.
    const XlsxSheet* sheet(const QString& name) const;

private:
    std::vector<XlsxSheet> m_sheets;
};

// A cell text as a spreadsheet shows it: each "_xHHHH_" the character it names.
QString spreadsheetText(const QString& stored);

// A column letter reference ("A", "AB") as a column number from 0.
int columnOf(const QString& cellReference);

} // namespace r14::test
