#include "csv_writer.h"

#include "platform/db/mem_dataset.h"
#include "platform/text/unwritable_chars.h"

#include <QDate>
#include <QDateTime>
#include <QIODevice>

#include <cmath>

namespace r14::tool {

namespace {

QString plainText(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Whole numbers without a decimal part; others with the digits a double really holds.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return r14::text::replaceUnwritable(value.toString());
    }
}

}  // namespace

QString csvField(const QVariant& value) {
    QString text = plainText(value);
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
        text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1String("\""), QLatin1String("\"\""));
        text = QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

void writeCsv(const r14::db::MemDataset& dataset, QIODevice& out) {
    const int columns = dataset.fieldCount();
    QString line;
    for (int c = 0; c < columns; ++c) {
        if (c > 0)
            line += QLatin1Char(',');
        line += csvField(dataset.field(c).name());
    }
    line += QLatin1String("\r\n");
    out.write(line.toUtf8());

    const int rows = dataset.recordCount();
    for (int r = 0; r < rows; ++r) {
        line.clear();
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                line += QLatin1Char(',');
            line += csvField(dataset.value(r, c));
        }
        line += QLatin1String("\r\n");
        out.write(line.toUtf8());
    }
}

}  // namespace r14::tool
