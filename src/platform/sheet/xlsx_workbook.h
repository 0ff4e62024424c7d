#pragma once
// A spreadsheet file (XLSX) written through libxlsxwriter, whole or not at all: the workbook
// goes to a temporary file in the target's folder (files::ReplacingFile) that replaces the
// target only when libxlsxwriter has closed it without an error and it is on the disk. Every
// call into the library is checked; a failure raises files::FileError naming the target and
// the reason (the system's, when the library failed on a file).
//
// Sheets use the library's constant-memory mode: a row is written out as soon as the next one
// begins, so memory stays flat however long the sheet. The library's own temporary files go to
// the target's folder (never the system's temporary folder, which may be small), and its
// writes to them, which it does not check, are checked here: the stream of each sheet's rows
// after every call, and the closed workbook read back (every part whole, each sheet holding
// all its rows) before it replaces the target. The library's diagnostics on standard error
// are kept back; its failures arrive as FileError only. That is the one rule for callers: rows
// in order, each row's cells after its beginRow(). Column widths are learnt from the cells
// written and set when the workbook is committed. The library's calls for the cells run on a
// thread of the workbook's own (SheetWriterThread), in the order they were made; a failed one
// raises its FileError from a later call of the caller's, at the latest from commit().
//
//     XlsxWorkbook book(QStringLiteral("out.xlsx"));                // throws FileError
//     const CellStyle weight = book.addStyle({.numberFormat = "#,##0.000"});
//     XlsxSheet& sheet = book.addSheet(QStringLiteral("Relatório"));
//     sheet.beginRow();  sheet.text(0, "Peso");
//     sheet.beginRow(1); sheet.number(0, 12.5, weight);             // outline level 1
//     book.commit();                                                // throws FileError
//
// Texts are written as cellText() makes them (whole, valid XML, "_xHHHH_" kept literal); a
// number in a format with fixed decimals is stored rounded to them, as it shows.
//
// Not supported: going back to an earlier row, merged cells, charts.

#include "platform/sheet/column_widths.h"
#include "platform/sheet/sheet_writer_thread.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QDate;
class QDateTime;
class QTime;

struct lxw_format;
struct lxw_workbook;
struct lxw_worksheet;

namespace r14::files {
class ReplacingFile;
}

namespace r14::sheet {

class XlsxWorkbook;

// How a sheet prints.
struct PageSetup
{
    bool landscape = false;
    int paper = 0;               // the spreadsheet's paper code (9: A4); 0: the printer's
    int fitPagesWide = 0;        // 0: as many pages across as it takes
    int repeatFirstRow = -1;     // rows printed atop every page; -1: none
    int repeatLastRow = -1;
    QString header;              // with the spreadsheet's codes: &C centre, &P page, &N pages
    QString footer;
};

// A header or footer text that shows `text` as written: its & doubled.
QString headerFooterText(const QString& text);

// What a cell looks like.
struct CellFormat
{
    QString numberFormat; // e.g. "#,##0.000", "dd/mm/yyyy", "hh:mm:ss"; empty: General
    bool bold = false;
    bool italic = false;
    double fontSize = 0;  // points; 0: the workbook's default
};

// A format made by a workbook, for its own cells only; the default one is General.
class CellStyle
{
public:
    CellStyle() = default;
    bool bold() const { return m_bold; }
    double fontSize() const { return m_fontSize; }

private:
    friend class XlsxWorkbook;
    friend class XlsxSheet;
    lxw_format* m_format = nullptr;
    QString m_numberFormat;
    NumberShape m_shape;
    bool m_bold = false;
    double m_fontSize = 0;
};

class XlsxSheet
{
public:
    // The largest outline level a spreadsheet keeps.
    static constexpr int kMaxOutlineLevel = 7;

    // Starts the next row at an outline level (0: outside every group); returns its index.
    int beginRow(int outlineLevel = 0);
    // The row being written; -1 before the first.
    int row() const { return m_row; }

    // A text that `overflows` runs on into the empty cells to its right, so it leaves the
    // width of its column alone (a title, a group's caption).
    void text(int column, const QString& value, const CellStyle& style = {}, bool overflows = false);
    void number(int column, double value, const CellStyle& style = {});
    // A formula (without its "="), with the value it computes, kept for readers that do not
    // compute; shown as a number in `style`.
    void formula(int column, const QString& formula, double value, const CellStyle& style = {});
    // A date, a date and time or a time of day as the spreadsheet's serial date.
    void date(int column, const QDate& value, const CellStyle& style);
    void dateTime(int column, const QDateTime& value, const CellStyle& style);
    void time(int column, const QTime& value, const CellStyle& style);

    // Rows above `row` stay in view while scrolling.
    void freezeRowsAbove(int row);
    void autofilter(int firstRow, int firstColumn, int lastRow, int lastColumn);
    // Applied when the workbook is committed.
    void setPageSetup(const PageSetup& setup) { m_pageSetup = setup; }

private:
    friend class XlsxWorkbook;
    XlsxSheet(XlsxWorkbook& book, lxw_worksheet* sheet);
    void applyColumnWidths();
    void applyPageSetup();
    // The bytes of rows written out so far; -1 when the rows could not all be written.
    long rowBytes() const;
    // Closes the file of rows written out, for a workbook dropped without being closed.
    void closeRowFile();
    void writeNumber(int column, double value, const CellStyle& style, const char* what);
    // The width a date cell shows: the length of its format.
    void shownAsFormatted(int column, const CellStyle& style);

    XlsxWorkbook& m_book;
    lxw_worksheet* m_sheet;
    ColumnWidths m_widths;
    PageSetup m_pageSetup;
    int m_row = -1;
};

class XlsxWorkbook
{
public:
    // Creates the temporary file beside `target`; throws files::FileError when the target is
    // refused or its folder cannot take a new file.
    explicit XlsxWorkbook(const QString& target);
    // Without a commit the temporary file goes and an earlier target stays as it was.
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    // `name` as the tab shows it (at most 31 characters, none of [ ] : * ? / \).
    XlsxSheet& addSheet(const QString& name);
    CellStyle addStyle(const CellFormat& format);

    // Sets the learnt column widths, closes the workbook and replaces the target.
    void commit();

    // Raises files::FileError for a failed library call; `what` says what was being done.
    void check(int lxwError, const char* what) const;
    void check(const SheetCallFailure& failure) const;

private:
    friend class XlsxSheet;
    // Hands a call to the writer thread.
    void enqueue(SheetCall&& call);
    // Waits for the writer thread before the workbook itself changes.
    void settle();

    [[noreturn]] void fail(const QString& reason) const;
    // Whether the closed workbook holds every part whole and each sheet its rows.
    void verifyWritten(const std::vector<long>& rowBytes) const;

    QString m_target;
    QByteArray m_tmpdir; // the library's temporary files: the target's folder
    std::unique_ptr<r14::files::ReplacingFile> m_file;
    lxw_workbook* m_book = nullptr;
    std::vector<std::unique_ptr<XlsxSheet>> m_sheets;
    std::unique_ptr<SheetWriterThread> m_writer;
};

} // namespace r14::sheet
