#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

class QIODevice;

namespace r14::db {
class MemDataset;
}

namespace r14::tool {

// How a CSV file is written. The default is RFC 4180 for any program: comma separator,
// UTF-8 without a byte-order mark, the field names as headings, numbers with a full stop and
// no thousands separators, dates as yyyy-MM-dd, date-times as yyyy-MM-dd hh:mm:ss.
// excelBrazil() is what a spreadsheet set to Portuguese (Brazil) opens with a double click:
// ";" separator (the comma is its decimal separator), a UTF-8 byte-order mark (without one
// it reads the file in the system's code page), decimal commas, dates as dd/mm/yyyy and
// date-times as dd/mm/yyyy hh:mm:ss, and the report's printed headings where it prints the
// column.
struct CsvProfile
{
    QChar separator = QLatin1Char(',');
    bool byteOrderMark = false;
    bool decimalComma = false;
    QString dateFormat = QStringLiteral("yyyy-MM-dd");
    QString dateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    QMap<QString, QString> headings; // field name -> heading; the field name where absent

    static CsvProfile excelBrazil(const QMap<QString, QString>& headings);
};

// Writes a dataset as CSV: every field in dataset order, CR LF line ends, a field quoted when
// it holds the separator, a quote or a line break (quotes doubled inside), null as an empty
// field. In every profile a text that a spreadsheet would take for a formula (one starting
// with "=", "+", "-", "@", a tab or a CR: a customer name "=HYPERLINK(...)" typed into the
// host) is written as text: quoted, after an apostrophe. Numbers keep their sign.
void writeCsv(const r14::db::MemDataset& dataset, QIODevice& out, const CsvProfile& profile = {});

// One value as its CSV field (quoted when needed).
QString csvField(const QVariant& value, const CsvProfile& profile = {});

}  // namespace r14::tool
