#pragma once

#include <QString>

namespace r14::shipping {

// The report's name as its window shows it and its files carry it.
inline const QString kReportCaption = QStringLiteral("R14 - Mapeamento Expedição Quartos");

} // namespace r14::shipping
