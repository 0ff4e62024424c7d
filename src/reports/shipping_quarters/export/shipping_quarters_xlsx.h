#pragma once
// The shipping-quarters report as a spreadsheet (XLSX), from a run that opened its rows: what
// `r14 xlsx` writes and the preview window's "Excel" command saves.
//
// Sheet "Relatório": the page header's title and filter lines; the printed columns with their
// headings (the heading row frozen, a filter over the columns); a row per quarter, numbers and
// times typed in the report's formats; each group's header lines above its rows and its
// printed totals below them ("Total Produto", "Total NF", ..., "Total Geral"), the groups
// outlined so that a level folds to its totals. Sheet "Legenda": the legend table and its
// totals, when the report prints the legend.
//
// Everything is read from the run's laid-out report: columns, captions, group fields and the
// totals a footer prints follow the template and the run's hide options. Rows are written in
// order and dropped (constant memory), so a large report costs little beyond its data. They
// are written on a thread of their own while the caller's thread runs the legend's query (the
// database stays on the caller's thread); the progress is heard on the caller's thread.

#include <QString>

#include <functional>

namespace r14::shipping {

class ShippingQuartersRun;

inline const QString kReportSheet = QStringLiteral("Relatório");
inline const QString kLegendSheet = QStringLiteral("Legenda");

struct XlsxExport
{
    int detailRows = 0; // one per report row
    bool legend = false; // whether the "Legenda" sheet was written
};

// Hears how many report rows are written, every so often and at the end.
using XlsxProgress = std::function<void(int rowsDone, int rowsTotal)>;

// Writes the report of the run's last execute() to `path`, replacing a file only once the new
// one is whole; raises files::FileError with the reason otherwise (an earlier file stays).
// Database errors of the legend arrive as db::DbError.
XlsxExport writeShippingQuartersXlsx(ShippingQuartersRun& run, const QString& path,
                                     const XlsxProgress& progress = {});

} // namespace r14::shipping
