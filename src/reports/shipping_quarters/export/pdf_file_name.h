#pragma once
// The file name the preview proposes for the report as a PDF: the report, the production line
// and the dates it was run for, e.g.
//     "R14 - Mapeamento Expedição Quartos - Expedição Quartos Matriz - abate 01-11-2026 a 30-11-2026.pdf"
// The slaughter dates when that filter is on, the loading dates (with their times) when that
// one is; neither when both are off. Characters that no file name may hold on either system
// (/ \ : * ? " < > |, control characters) become "-", so a line called "A/B" still names a file.

#include "reports/shipping_quarters/shipping_quarters_filter.h"

namespace r14::shipping {

QString pdfFileName(const QString& reportCaption, const QString& lineName,
                    const ShippingQuartersFilter& filter);

} // namespace r14::shipping
