#pragma once

#include "credentials.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace r14::tool {

// The filters of the report window as command-line options, for `r14 pdf`, `csv` and `xlsx`.
// Every option left out keeps the window's own default: the first production line offered,
// family/qualification/packing list/order 0 ("all"), SIF "0", both date filters on with the
// window's defaults (today's slaughter date, the server's current time for loading), sort by
// slaughter sequence, every optional column and the legend shown.
struct ReportOptions {
    QString database;                       // --db FILE (the embedded database file)
    QString settingsFile;                   // --settings FILE (the host's settings text)
    QString output;                         // -o / --output FILE or name pattern
    std::optional<qint64> line;             // --line ID
    qint64 family = 0;                      // --family N
    bool slaughterFilter = true;            // --no-slaughter-filter
    std::optional<QDate> slaughterFrom;     // --slaughter FROM TO | WORD (relative_dates.h)
    std::optional<QDate> slaughterTo;
    bool loadingFilter = true;              // --no-loading-filter
    std::optional<QDateTime> loadingFrom;   // --loading FROM TO
    std::optional<QDateTime> loadingTo;
    qint64 qualification = 0;               // --qualification N
    qint64 packingList = 0;                 // --packing-list N
    qint64 order = 0;                       // --order N
    QString sif = QStringLiteral("0");      // --sif TEXT
    int sort = 0;                           // --sort sequence|loading-time
    bool showChamber = true;                // --hide chamber,conforme,time,weight
    bool showConforme = true;
    bool showTime = true;
    bool showWeight = true;
    bool showLegend = true;                 // --no-legend
    bool pdfA = false;                      // --pdfa
    bool progress = false;                  // --progress (shown anyway on a terminal)
    bool csvExcelBrazil = false;            // --csv-profile rfc4180|excel-br
    std::optional<double> company;          // --company N
    Credentials credentials;                // --user, --password, --password-file
};

// What a parse gives: the options, or the message that explains what is wrong.
struct ParsedReportOptions {
    ReportOptions options;
    QString error;   // empty when the arguments were good
    bool help = false;
};

// Parses the arguments after the command name. `requireOutput` is false for commands that
// write to standard output when no file is given.
// `today` resolves the relative slaughter dates.
ParsedReportOptions parseReportOptions(const QStringList& args, bool requireOutput,
                                       const QDate& today = QDate::currentDate());

// The option summary printed by `--help` and after a usage error.
QString reportOptionsUsage(const QString& command);

// Dates accepted on the command line: dd/mm/yyyy (the report's own format) or yyyy-mm-dd;
// date-times add " hh:mm[:ss]" (or ISO "T"). A loading date without a time covers the
// whole day: 00:00:00 for the start, 23:59:59 for the end.
std::optional<QDate> parseCliDate(const QString& text);
std::optional<QDateTime> parseCliDateTime(const QString& text, bool endOfDay);

}  // namespace r14::tool
