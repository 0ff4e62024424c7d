#pragma once
// The report window's "Excel" command, offered in the preview beside printing: asks for a file
// name (a .xlsx file) and writes the run's report there as a spreadsheet, with the hourglass
// and, for a large report, a progress window. A cancelled choice writes nothing; a failure
// raises files::FileError (the earlier file stays) for the caller's error display.

class QWidget;

namespace r14::shipping {

class ShippingQuartersRun;

inline constexpr const char* kExcelCaption = "&Excel";
inline constexpr const char* kExcelToolTip = "Salvar o relatório como planilha Excel";
inline constexpr const char* kExcelFilter = "Planilha Excel (*.xlsx)";

void saveSpreadsheet(ShippingQuartersRun& run, QWidget* parent);

} // namespace r14::shipping
