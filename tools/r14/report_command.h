#pragma once
// `r14 pdf` and `r14 csv`: the shipping-quarters report without a window. Both run the report
// as the window does (ShippingQuartersRun, with the window's captions, checks and messages),
// then write the report to a PDF file, or its dataset (the 32 report columns) as CSV, instead
// of previewing or printing it.
//
// Exit codes: 0 written; 1 the run stopped with the window's message (no data, a filter
// value the window refuses); 2 bad arguments; 3 any other failure (database, file).

#include <QStringList>

#include <iosfwd>

namespace r14::tool {

enum class ReportFormat { Pdf, Csv };

// `args` are the words after the command name. Needs a QApplication (see guiApplication).
int runReportCommand(ReportFormat format, const QStringList& args, std::ostream& out,
                     std::ostream& err);

const char* reportCommandsUsage();

} // namespace r14::tool
