#pragma once
// `r14 pdf`, `r14 csv` and `r14 xlsx`: the shipping-quarters report without a window. Each runs
// the report as the window does (ShippingQuartersRun, with the window's captions, checks and
// messages), then writes the report to a PDF file, its dataset (the 32 report columns) as CSV,
// or the report as a spreadsheet (XLSX: its printed columns, groups and totals, and the
// legend), instead of previewing or printing it.
//
// Exit codes: 0 written; 1 the run stopped with the window's message (no data, a filter
// value the window refuses); 2 bad arguments; 3 any other failure (database, file).

#include <QStringList>

#include <iosfwd>
#include <optional>

namespace r14::tool {

enum class ReportFormat { Pdf, Csv, Xlsx };

// The format a command word names ("pdf", "csv", "xlsx"); nullopt for any other word.
std::optional<ReportFormat> reportFormatNamed(const char* command);

// `args` are the words after the command name. Needs a QApplication (see guiApplication).
int runReportCommand(ReportFormat format, const QStringList& args, std::ostream& out,
                     std::ostream& err);

const char* reportCommandsUsage();

} // namespace r14::tool
