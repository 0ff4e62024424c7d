#pragma once
// The report's values as typed spreadsheet cells: numbers as numbers in the number format the
// report prints them with, dates and date-times as dates (dd/mm/yyyy, with hh:mm:ss when the
// time is set), a text that is a time of day ("hh:mm:ss", as the loading time is fetched) as
// a time, any other text as text. The styles are made once per workbook and shared.

#include "platform/sheet/xlsx_workbook.h"

#include <QString>
#include <QTime>
#include <QVariant>

#include <map>
#include <utility>

namespace r14::shipping {

// A report display format as a spreadsheet number format: "#,0.000;-#,0.000" becomes
// "#,##0.000;-#,##0.000"; an empty format stays empty (General).
QString sheetNumberFormat(const QString& displayFormat);

inline const QString kSheetDateFormat = QStringLiteral("dd/mm/yyyy");
inline const QString kSheetDateTimeFormat = QStringLiteral("dd/mm/yyyy hh:mm:ss");
inline const QString kSheetTimeFormat = QStringLiteral("hh:mm:ss");

// A text that is a time of day as the loading time is fetched ("hh:mm:ss"), read as Qt reads
// it in that format.
bool isTimeOfDay(const QString& text, QTime& time);

class SheetStyles
{
public:
    explicit SheetStyles(r14::sheet::XlsxWorkbook& book);

    // Cells in a number format (report display format), a date format or plain text.
    const r14::sheet::CellStyle& number(const QString& displayFormat, bool bold = false);
    const r14::sheet::CellStyle& date(const QString& sheetFormat, bool bold = false);
    const r14::sheet::CellStyle& text(bool bold = false);
    // The sheet's title line.
    const r14::sheet::CellStyle& title();

private:
    const r14::sheet::CellStyle& style(const QString& sheetFormat, bool bold);

    r14::sheet::XlsxWorkbook& m_book;
    std::map<std::pair<QString, bool>, r14::sheet::CellStyle> m_styles;
    // By report display format: converted once, not at every cell.
    std::map<std::pair<QString, bool>, r14::sheet::CellStyle> m_numberStyles;
    r14::sheet::CellStyle m_title;
};

// How a field's values are written: the number style of the format it prints with (looked up
// once for all its cells), blank-when-zero; a bold cell (a group's caption line) in a bold
// style, the last of a line running on.
struct ColumnStyle
{
    const r14::sheet::CellStyle* number;
    bool blankWhenZero;
    bool bold;
    bool overflows;
};

// Whether writeValue() puts `value` into its cell as a number (a number, a date, a time of
// day), which a sum or count over the cell's column would take in.
bool writesNumber(const QVariant& value, bool blankWhenZero);

// Writes `value` of such a field into a cell.
void writeValue(r14::sheet::XlsxSheet& sheet, int column, const QVariant& value, const ColumnStyle& style,
                SheetStyles& styles);

} // namespace r14::shipping
