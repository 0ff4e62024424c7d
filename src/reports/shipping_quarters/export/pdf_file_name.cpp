/*
 * Joins the report caption, the line name and the dates of the filters that are on with " - ",
 * then cleans the joined name once, before the extension goes on.
 */
#include "reports/shipping_quarters/export/pdf_file_name.h"

#include <QStringList>

namespace r14::shipping {

namespace {

QString fileSafe(QString text)
{
    // This runs before simplified(), so a tab or line break becomes "-" and not a space.
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'-';
    }
    return text.simplified();
}

} // namespace

QString pdfFileName(const QString& reportCaption, const QString& lineName,
                    const ShippingQuartersFilter& filter)
{
    QStringList parts{reportCaption};
    if (!lineName.trimmed().isEmpty())
        parts << lineName;
    const QString day = QStringLiteral("dd-MM-yyyy");
    if (filter.slaughterDateFilter)
        parts << QStringLiteral("abate %1 a %2")
                     .arg(filter.slaughterFrom.toString(day), filter.slaughterTo.toString(day));
    if (filter.loadingDateFilter) {
        // The quoted h separates hours from minutes because fileSafe() would turn a colon into
        // "-": half past eight gives "08h30".
        const QString moment = QStringLiteral("dd-MM-yyyy HH'h'mm");
        parts << QStringLiteral("carregamento %1 a %2")
                     .arg(filter.loadingFrom.toString(moment), filter.loadingTo.toString(moment));
    }
    return fileSafe(parts.join(QStringLiteral(" - "))) + QStringLiteral(".pdf");
}

} // namespace r14::shipping
