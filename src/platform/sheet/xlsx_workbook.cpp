/*
 * Turns rows, cells and styles into calls on a libxlsxwriter workbook and puts the finished file
 * in the target's place. Each cell method builds a SheetCall that enqueue() hands to the writer
 * thread, while the sheet notes on the caller's side how wide the cell will show. Adding a sheet
 * or a format, and committing, first go through settle(), so that caller and thread are not in the
 * library at once. commit() then sets the widths, closes the workbook and replaces the target.
 * Failures, the thread's included, surface as a FileError.
 */
#include "platform/sheet/xlsx_workbook.h"

#include "platform/files/file_error.h"
#include "platform/files/replacing_file.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QTime>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>

namespace r14::sheet {

namespace {

// A spreadsheet's serial date: days since 30/12/1899, the time of day as the fraction.
double serialDay(const QDate& date)
{
    // Counting from two days before 1/1/1900 makes up for the 29/2/1900 that spreadsheets count
    // though it never existed: 1/3/1900 gives 61, as they number it.
    return double(QDate(1899, 12, 30).daysTo(date));
}

double dayFraction(const QTime& time)
{
    // 18:00 is 64800000 of the day's 86400000 ms, so 0.75.
    return time.msecsSinceStartOfDay() / 86400000.0;
}

// A cell holds at most this many characters; a longer text is cut rather than lose the file.
constexpr qsizetype kMaxCellText = 32767;

// The library's errors that come from a file it could not create, write or read: errno then
// holds the system's reason.
bool isFileError(lxw_error error)
{
    switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return true;
    default:
        return false;
    }
}

} // namespace

// --- XlsxSheet ----------------------------------------------------------------------------

XlsxSheet::XlsxSheet(XlsxWorkbook& book, lxw_worksheet* sheet)
    : m_book(book)
    , m_sheet(sheet)
{
}

int XlsxSheet::beginRow(int outlineLevel)
{
    ++m_row;
    // Rows count from 0, so the last one allowed is LXW_ROW_MAX - 1.
    if (m_row >= LXW_ROW_MAX)
        throw r14::files::FileError(
            QStringLiteral("the report has more rows than a worksheet holds (%1)")
                .arg(QLocale::c().toString(LXW_ROW_MAX)));
    // A deeper level is flattened rather than refused: 9 becomes 7, and a negative one 0. Level 0
    // needs no call at all.
    const int level = std::clamp(outlineLevel, 0, kMaxOutlineLevel);
    if (level > 0) {
        SheetCall call(SheetCall::Kind::OutlineLevel, m_sheet);
        call.row = std::uint32_t(m_row);
        call.level = level;
        call.what = "outline level";
        m_book.enqueue(std::move(call));
    }
    return m_row;
}

void XlsxSheet::text(int column, const QString& value, const CellStyle& style, bool overflows)
{
    // An empty text leaves no cell behind, so its style does not appear either.
    if (value.isEmpty())
        return;
    // The width is learnt from the cut text, the one the cell really holds.
    const QString cut = value.size() > kMaxCellText ? value.left(kMaxCellText) : value;
    if (!overflows)
        m_widths.text(column, cut, style.m_bold);
    // The call carries its own row and text, because it runs later, when m_row may already have
    // moved on.
    SheetCall call(SheetCall::Kind::Text, m_sheet, style.m_format);
    call.row = std::uint32_t(m_row);
    call.column = std::uint16_t(column);
    call.text = cut;
    call.what = "text cell";
    m_book.enqueue(std::move(call));
}

void XlsxSheet::writeNumber(int column, double value, const CellStyle& style, const char* what)
{
    SheetCall call(SheetCall::Kind::Number, m_sheet, style.m_format);
    call.row = std::uint32_t(m_row);
    call.column = std::uint16_t(column);
    call.number = value;
    call.what = what;
    m_book.enqueue(std::move(call));
}

void XlsxSheet::number(int column, double value, const CellStyle& style)
{
    writeNumber(column, value, style, "number cell");
    // The width comes from the number as its format shows it, not from the bare double.
    m_widths.shown(column, shownNumberLength(value, style.m_shape), style.m_bold);
}

void XlsxSheet::date(int column, const QDate& value, const CellStyle& style)
{
    if (!value.isValid())
        return;
    writeNumber(column, serialDay(value), style, "date cell");
    shownAsFormatted(column, style);
}

void XlsxSheet::dateTime(int column, const QDateTime& value, const CellStyle& style)
{
    if (!value.isValid())
        return;
    // Whole days plus the fraction make one number: 1/1/2000 18:00 is 36526.75.
    writeNumber(column, serialDay(value.date()) + dayFraction(value.time()), style, "date cell");
    shownAsFormatted(column, style);
}

void XlsxSheet::time(int column, const QTime& value, const CellStyle& style)
{
    if (!value.isValid())
        return;
    writeNumber(column, dayFraction(value), style, "time cell");
    shownAsFormatted(column, style);
}

void XlsxSheet::shownAsFormatted(int column, const CellStyle& style)
{
    // The format's length stands in for the shown text: "dd/mm/yyyy" counts as 10 characters.
    m_widths.shown(column, int(style.m_numberFormat.size()), style.m_bold);
}

void XlsxSheet::freezeRowsAbove(int row)
{
    SheetCall call(SheetCall::Kind::FreezeRows, m_sheet);
    call.row = std::uint32_t(row);
    m_book.enqueue(std::move(call));
}

void XlsxSheet::autofilter(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    SheetCall call(SheetCall::Kind::Autofilter, m_sheet);
    call.row = std::uint32_t(firstRow);
    call.column = std::uint16_t(firstColumn);
    call.lastRow = std::uint32_t(lastRow);
    call.lastColumn = std::uint16_t(lastColumn);
    call.what = "filter";
    m_book.enqueue(std::move(call));
}

// Calls the library on the caller's thread, past the queue, so the writer thread must be idle;
// commit() settles first.
void XlsxSheet::applyColumnWidths()
{
    for (int c = 0; c < m_widths.columns(); ++c)
        m_book.check(worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), m_widths.width(c), nullptr),
                     "column width");
}

// --- XlsxWorkbook -------------------------------------------------------------------------

XlsxWorkbook::XlsxWorkbook(const QString& target)
    : m_target(target)
    , m_file(std::make_unique<r14::files::ReplacingFile>(target))
{
    lxw_workbook_options options{};
    // Lets the library write out each finished row instead of keeping it, which is why rows must
    // come in order.
    options.constant_memory = LXW_TRUE;
    // Past 4 GB a zip needs ZIP64; smaller files keep the plain form every reader knows.
    options.use_zip64 = LXW_FALSE;
    m_book = workbook_new_opt(QFile::encodeName(m_file->temporaryPath()).constData(), &options);
    if (!m_book)
        fail(r14::files::systemReason(ENOMEM));
    // Started last, once there is a workbook for its calls to work on.
    m_writer = std::make_unique<SheetWriterThread>();
}

XlsxWorkbook::~XlsxWorkbook()
{
    m_writer.reset(); // no call may run on a freed workbook
    // Frees the sheets and their row files without assembling a workbook nobody wants.
    if (m_book)
        lxw_workbook_free(m_book);
}

XlsxSheet& XlsxWorkbook::addSheet(const QString& name)
{
    // The writer thread may still be working on earlier sheets, and adding one changes the
    // workbook they belong to.
    settle();
    lxw_worksheet* sheet = workbook_add_worksheet(m_book, name.toUtf8().constData());
    if (!sheet)
        fail(QStringLiteral("no worksheet named '%1' can be added").arg(name));
    // Each sheet is held by pointer, so the reference returned here stays valid when the vector
    // grows. The constructor is private, which rules out make_unique.
    m_sheets.push_back(std::unique_ptr<XlsxSheet>(new XlsxSheet(*this, sheet)));
    return *m_sheets.back();
}

CellStyle XlsxWorkbook::addStyle(const CellFormat& format)
{
    // A format equal to the default one would be looked up anew at every cell (the library
    // caches only a format's first match), so plain cells use the default itself.
    if (format.numberFormat.isEmpty() && !format.bold && !format.italic && format.fontSize <= 0)
        return CellStyle();
    // Comes after the shortcut above, so a plain style does not wait for the thread.
    settle();
    lxw_format* f = workbook_add_format(m_book);
    if (!f)
        fail(r14::files::systemReason(ENOMEM));
    if (!format.numberFormat.isEmpty())
        format_set_num_format(f, format.numberFormat.toUtf8().constData());
    if (format.bold)
        format_set_bold(f);
    if (format.italic)
        format_set_italic(f);
    if (format.fontSize > 0)
        format_set_font_size(f, format.fontSize);
    // The style keeps a copy of what the widths need (number format, shape, bold), as the width is
    // worked out without asking the library. The lxw_format itself belongs to the workbook and
    // goes with it.
    CellStyle style;
    style.m_format = f;
    style.m_numberFormat = format.numberFormat;
    style.m_shape = numberShape(format.numberFormat);
    style.m_bold = format.bold;
    style.m_fontSize = format.fontSize;
    return style;
}

void XlsxWorkbook::commit()
{
    // Raises a failure still waiting in the thread, before anything is closed or replaced.
    settle();
    for (const auto& sheet : m_sheets)
        sheet->applyColumnWidths();
    lxw_workbook* book = m_book;
    // Cleared before the close, so that the destructor does not free the workbook a second time
    // when an error is thrown below. The sheets' library pointers die with it too, so no cell may
    // be written after this.
    m_book = nullptr; // workbook_close frees it, whatever it returns
    // A successful call need not reset errno; without this an old value could pass for the reason
    // the close failed.
    errno = 0;
    const lxw_error error = workbook_close(book);
    // Read at once, before another call can change it.
    const int reason = errno;
    if (error != LXW_NO_ERROR) {
        // With no errno to show, a file error falls back to the library's own text.
        if (isFileError(error) && reason != 0)
            throw r14::files::FileError::ofErrno(m_target, reason);
        fail(QString::fromUtf8(lxw_strerror(error)));
    }
    // Reached only after a clean close; until here the target has not been replaced.
    m_file->commit();
}

void XlsxWorkbook::enqueue(SheetCall&& call)
{
    // A failure reported here may belong to an earlier cell, since push() looks only when it sends
    // a batch off; failure->what names the kind of call that failed.
    if (const auto failure = m_writer->push(std::move(call)))
        check(failure->error, failure->what);
}

void XlsxWorkbook::settle()
{
    if (const auto failure = m_writer->drain())
        check(failure->error, failure->what);
}

// Takes a plain int because the header does not pull in the library's error enum; it is cast back
// for lxw_strerror().
void XlsxWorkbook::check(int lxwError, const char* what) const
{
    if (lxwError == LXW_NO_ERROR)
        return;
    fail(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(lxw_strerror(lxw_error(lxwError))), QLatin1String(what)));
}

void XlsxWorkbook::fail(const QString& reason) const
{
    throw r14::files::FileError(QStringLiteral("cannot write %1: %2").arg(m_target, reason));
}

} // namespace r14::sheet
