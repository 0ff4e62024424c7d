#include "platform/sheet/xlsx_workbook.h"

#include "platform/files/file_error.h"
#include "platform/files/replacing_file.h"
#include "platform/os/stderr_capture.h"
#include "platform/sheet/cell_text.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTime>

#include <minizip/unzip.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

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

// `value` rounded half away from zero to `decimals` places, as a number format shows it.
double roundedTo(double value, int decimals)
{
    if (decimals < 0 || decimals > 15 || !std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    if (std::fabs(scaled) >= 9007199254740992.0) // 2^53: no fraction left to round
        return value;
    return std::round(scaled) / scale;
}

// libxlsxwriter's diagnostics on standard error: its failures reach the caller as FileError.
bool isLibraryLine(const QByteArray& line)
{
    return line.startsWith("[ERROR]") || line.startsWith("[WARNING]");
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
    if (m_row >= LXW_ROW_MAX)
        throw r14::files::FileError(
            QStringLiteral("the report has more rows than a worksheet holds (%1)")
                .arg(QLocale::c().toString(LXW_ROW_MAX)),
            QStringLiteral("O relatório tem mais linhas do que uma planilha comporta (%1)")
                .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(LXW_ROW_MAX)));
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
    if (value.isEmpty())
        return;
    QString cut = cellText(value);
    if (cut.size() > kMaxCellText)
        cut.truncate(cut[kMaxCellText - 1].isHighSurrogate() ? kMaxCellText - 1 : kMaxCellText);
    if (!overflows)
        m_widths.text(column, cut, style.m_bold);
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
    const double shown = style.m_numberFormat.isEmpty() ? value : roundedTo(value, style.m_shape.decimals);
    writeNumber(column, shown, style, "number cell");
    m_widths.shown(column, shownNumberLength(shown, style.m_shape), style.m_bold);
}

void XlsxSheet::formula(int column, const QString& formula, double value, const CellStyle& style)
{
    const double shown = style.m_numberFormat.isEmpty() ? value : roundedTo(value, style.m_shape.decimals);
    SheetCall call(SheetCall::Kind::Formula, m_sheet, style.m_format);
    call.row = std::uint32_t(m_row);
    call.column = std::uint16_t(column);
    call.text = formula;
    call.number = shown;
    call.what = "formula cell";
    m_book.enqueue(std::move(call));
    m_widths.shown(column, shownNumberLength(shown, style.m_shape), style.m_bold);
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

void XlsxSheet::applyPageSetup()
{
    const PageSetup& p = m_pageSetup;
    if (p.landscape)
        worksheet_set_landscape(m_sheet);
    if (p.paper > 0)
        worksheet_set_paper(m_sheet, uint8_t(p.paper));
    if (p.fitPagesWide > 0)
        worksheet_fit_to_pages(m_sheet, uint16_t(p.fitPagesWide), 0);
    if (p.repeatFirstRow >= 0)
        m_book.check(worksheet_repeat_rows(m_sheet, lxw_row_t(p.repeatFirstRow),
                                           lxw_row_t(std::max(p.repeatFirstRow, p.repeatLastRow))),
                     "rows repeated on every page");
    // The library refuses (and says so on standard error) a header of 255 bytes or more.
    const auto headerFooter = [&](const QString& text, lxw_error (*set)(lxw_worksheet*, const char*),
                                  const char* what) {
        if (text.isEmpty())
            return;
        const QByteArray bytes = cellText(text).toUtf8();
        if (bytes.size() >= LXW_HEADER_FOOTER_MAX)
            m_book.fail(QStringLiteral("the page %1 is too long").arg(QLatin1String(what)));
        m_book.check(set(m_sheet, bytes.constData()), what);
    };
    headerFooter(p.header, worksheet_set_header, "header");
    headerFooter(p.footer, worksheet_set_footer, "footer");
}

long XlsxSheet::rowBytes() const
{
    FILE* rows = m_sheet->optimize_tmpfile;
    if (!rows)
        return 0;
    if (std::fflush(rows) != 0 || std::ferror(rows))
        return -1;
    return std::ftell(rows);
}

void XlsxSheet::closeRowFile()
{
    if (m_sheet->optimize_tmpfile)
        std::fclose(m_sheet->optimize_tmpfile);
    m_sheet->optimize_tmpfile = nullptr;
    m_sheet->file = nullptr;
}

QString headerFooterText(const QString& text)
{
    QString doubled = text;
    return doubled.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// --- XlsxWorkbook -------------------------------------------------------------------------

XlsxWorkbook::XlsxWorkbook(const QString& target)
    : m_target(target)
    , m_file(std::make_unique<r14::files::ReplacingFile>(target))
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    // Past 4 GB a zip needs ZIP64; smaller files keep the plain form every reader knows.
    options.use_zip64 = LXW_FALSE;
    // Its temporary files (each sheet's rows, each part of the file while it is zipped) are
    // as large as the sheets: beside the target they meet the room the target has, not that
    // of a small /tmp. They are unlinked as soon as they are made, so nothing is left behind.
    m_tmpdir = QFile::encodeName(QFileInfo(m_file->temporaryPath()).absolutePath());
    options.tmpdir = m_tmpdir.data();
    m_book = workbook_new_opt(QFile::encodeName(m_file->temporaryPath()).constData(), &options);
    if (!m_book)
        fail(r14::files::systemReason(ENOMEM));
    m_writer = std::make_unique<SheetWriterThread>();
}

XlsxWorkbook::~XlsxWorkbook()
{
    m_writer.reset(); // no call may run on a freed workbook
    // Frees the sheets without assembling a workbook nobody wants. The library leaves each
    // sheet's row file open there: on Windows a temporary file goes only when it is closed,
    // so it would stay beside the target (and hold its room) until the program ends.
    if (m_book) {
        for (const auto& sheet : m_sheets)
            sheet->closeRowFile();
        lxw_workbook_free(m_book);
    }
}

XlsxSheet& XlsxWorkbook::addSheet(const QString& name)
{
    settle();
    errno = 0;
    r14::os::StderrCapture quiet(isLibraryLine);
    lxw_worksheet* sheet = workbook_add_worksheet(m_book, name.toUtf8().constData());
    const int reason = errno;
    quiet.finish();
    if (!sheet && reason != 0)
        throw r14::files::FileError::ofErrno(m_target, reason);
    if (!sheet)
        fail(QStringLiteral("no worksheet named '%1' can be added").arg(name));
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
    settle();
    std::vector<long> rowBytes;
    for (const auto& sheet : m_sheets) {
        sheet->applyColumnWidths();
        sheet->applyPageSetup();
        errno = 0;
        rowBytes.push_back(sheet->rowBytes());
        if (rowBytes.back() < 0)
            throw r14::files::FileError::ofErrno(m_target, errno != 0 ? errno : EIO);
    }
    lxw_workbook* book = m_book;
    m_book = nullptr; // workbook_close frees it, whatever it returns
    errno = 0;
    r14::os::StderrCapture quiet(isLibraryLine);
    const lxw_error error = workbook_close(book);
    const int reason = errno;
    quiet.finish();
    if (error != LXW_NO_ERROR) {
        if (isFileError(error) && reason != 0)
            throw r14::files::FileError::ofErrno(m_target, reason);
        fail(QString::fromUtf8(lxw_strerror(error)));
    }
    verifyWritten(rowBytes);
    m_file->commit();
}

void XlsxWorkbook::enqueue(SheetCall&& call)
{
    if (const auto failure = m_writer->push(std::move(call)))
        check(*failure);
}

void XlsxWorkbook::settle()
{
    if (const auto failure = m_writer->drain())
        check(*failure);
}

void XlsxWorkbook::check(const SheetCallFailure& failure) const
{
    if (failure.systemError != 0)
        throw r14::files::FileError::ofErrno(m_target, failure.systemError);
    check(failure.error, failure.what);
}

namespace {

// What one part of a zip holds, read through to its end: its size, its last bytes, and
// whether it came out whole (its checksum matched).
struct ZipPart
{
    QString name;
    qint64 size = 0;
    QByteArray tail;
    bool whole = false;
};

std::vector<ZipPart> readZip(const QString& path, bool& opened)
{
    std::vector<ZipPart> parts;
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    opened = zip != nullptr;
    if (!zip)
        return parts;
    char buffer[65536];
    for (int at = unzGoToFirstFile(zip); at == UNZ_OK; at = unzGoToNextFile(zip)) {
        ZipPart part;
        char name[512] = {};
        if (unzGetCurrentFileInfo64(zip, nullptr, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK
            || unzOpenCurrentFile(zip) != UNZ_OK) {
            parts.push_back(part);
            break;
        }
        part.name = QString::fromUtf8(name);
        int n = 0;
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
            part.size += n;
            part.tail = (part.tail + QByteArray(buffer, n)).right(64);
        }
        part.whole = unzCloseCurrentFile(zip) == UNZ_OK && n == 0;
        parts.push_back(part);
    }
    unzClose(zip);
    return parts;
}

} // namespace

void XlsxWorkbook::verifyWritten(const std::vector<long>& rowBytes) const
{
    // The library writes every part to a temporary file before it zips it, without looking
    // whether the writes took; a part that lost bytes is short or lacks its closing tag.
    bool opened = false;
    const std::vector<ZipPart> parts = readZip(m_file->temporaryPath(), opened);
    const auto incomplete = [&](const QString& part) {
        fail(QStringLiteral("the spreadsheet came out incomplete (%1): its temporary files could not be written")
                 .arg(part));
    };
    if (!opened || parts.empty())
        incomplete(QStringLiteral("no zip"));
    for (const ZipPart& part : parts) {
        const QByteArray end = part.tail.trimmed();
        if (!part.whole || part.size == 0 || (part.name.endsWith(QLatin1String(".xml")) && !end.endsWith('>')))
            incomplete(part.name);
    }
    for (std::size_t i = 0; i < rowBytes.size(); ++i) {
        const QString name = QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1);
        const auto part = std::find_if(parts.begin(), parts.end(), [&](const ZipPart& p) { return p.name == name; });
        if (part == parts.end() || part->size < rowBytes[i] || !part->tail.trimmed().endsWith("</worksheet>"))
            incomplete(name);
    }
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
    throw r14::files::FileError::cannotWrite(m_target, reason);
}

} // namespace r14::sheet
