#pragma once

#include <QString>
#include <QVariant>

class QIODevice;

namespace r14::db {
class MemDataset;
}

namespace r14::tool {

// Writes a dataset as CSV for spreadsheets: RFC 4180 (comma separator, CR LF line ends,
// a field quoted when it holds a comma, a quote or a line break, quotes doubled inside),
// UTF-8 without a byte-order mark, a header line with the field names in dataset order.
// Values are written so that any spreadsheet reads them back the same: numbers with a full
// stop and no thousands separators, dates as yyyy-MM-dd, date-times as yyyy-MM-dd hh:mm:ss,
// null as an empty field.
void writeCsv(const r14::db::MemDataset& dataset, QIODevice& out);

// One value as its CSV field (quoted when needed).
QString csvField(const QVariant& value);

}  // namespace r14::tool
