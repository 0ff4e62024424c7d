#include "reports/shipping_quarters/export/report_document_info.h"

#include "platform/report/data_pipeline.h"
#include "platform/report/element.h"
#include "platform/report/report.h"
#include "r14/version.h"
#include "reports/shipping_quarters/export/report_sheet_plan.h"
#include "reports/shipping_quarters/report_caption.h"

#include <QStringList>

namespace r14::shipping {

namespace {

// What a text of the page header prints: a label's caption, a field's value on the first row
// (the page header's fields are the same on every row: the production line).
QString printedText(const r14::report::Report& report, const r14::report::TextElement& element)
{
    if (const auto* label = dynamic_cast<const r14::report::Label*>(&element))
        return label->caption().trimmed();
    const auto* field = dynamic_cast<const r14::report::DbText*>(&element);
    const r14::report::DataPipeline* rows = report.pipeline();
    if (!field || !rows || rows->rowCount() == 0)
        return {};
    const int column = rows->columnIndex(field->field());
    return column < 0 ? QString() : rows->value(0, column).toString().trimmed();
}

// The page header's printed lines but the title's (the report's caption).
QString filterLines(const r14::report::Report& report)
{
    QStringList lines;
    for (const BandLine& line : bandLines(report.pageHeader())) {
        QStringList words;
        for (const r14::report::TextElement* element : line)
            if (const QString text = printedText(report, *element); !text.isEmpty())
                words << text;
        const QString text = words.join(QLatin1Char(' '));
        if (!text.isEmpty() && !kReportCaption.contains(text))
            lines << text;
    }
    return lines.join(QStringLiteral("; "));
}

} // namespace

r14::report::DocumentInfo runDocumentInfo(const r14::report::Report& report, const QString& user)
{
    report.pageHeader().fireBeforePrint();
    r14::report::DocumentInfo info;
    info.title = kReportCaption;
    info.subject = filterLines(report);
    info.author = user;
    info.creator = QStringLiteral("libr14quartos %1").arg(QLatin1String(r14::kVersion));
    return info;
}

} // namespace r14::shipping
