#include "report_command.h"

#include "connected_library.h"
#include "credentials.h"
#include "csv_writer.h"
#include "host_settings_file.h"
#include "output_pattern.h"
#include "progress_line.h"
#include "report_options.h"
#include "report_pdf.h"

#include "platform/db/mem_dataset.h"
#include "platform/files/descriptor_writer.h"
#include "platform/files/file_error.h"
#include "platform/files/replacing_file.h"
#include "platform/os/descriptor_io.h"
#include "platform/os/file_identity.h"
#include "platform/os/terminal.h"
#include "platform/report/decimal_sum.h"
#include "platform/report/element.h"
#include "platform/report/report.h"
#include "reports/shipping_quarters/export/report_sheet_plan.h"
#include "reports/shipping_quarters/export/shipping_quarters_xlsx.h"
#include "reports/shipping_quarters/filter_captions.h"
#include "reports/shipping_quarters/shipping_quarters_data.h"
#include "reports/shipping_quarters/shipping_quarters_run.h"
#include "session/global_library.h"
#include "session/shared_routines.h"

#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <map>
#include <new>
#include <optional>

namespace r14::tool {

namespace {

using r14::shipping::RunOutcome;
using r14::shipping::ShippingQuartersData;
using r14::shipping::ShippingQuartersFilter;
using r14::shipping::ShippingQuartersOrdering;
using r14::shipping::ShippingQuartersRun;

constexpr int kExitDone = 0;
constexpr int kExitStopped = 1;
constexpr int kExitUsage = 2;
constexpr int kExitFailed = 3;

// The command word of each format.
const char* commandName(ReportFormat format)
{
    switch (format) {
    case ReportFormat::Pdf: return "pdf";
    case ReportFormat::Csv: return "csv";
    case ReportFormat::Xlsx: return "xlsx";
    }
    return "";
}

// Rows written between two progress lines of a spreadsheet.
constexpr int kXlsxProgressRows = 20000;

// The filter of the options; what they leave out keeps the window's defaults (today's
// slaughter date, the server's current time for loading).
ShippingQuartersFilter filterOf(const ReportOptions& o, double line)
{
    ShippingQuartersFilter f;
    f.productionLine = line;
    f.family = double(o.family);
    f.slaughterDateFilter = o.slaughterFilter;
    f.slaughterFrom = o.slaughterFrom.value_or(QDate::currentDate());
    f.slaughterTo = o.slaughterTo.value_or(QDate::currentDate());
    f.loadingDateFilter = o.loadingFilter;
    if (o.loadingFrom) {
        f.loadingFrom = *o.loadingFrom;
        f.loadingTo = *o.loadingTo;
    } else {
        f.loadingFrom = f.loadingTo = r14::session::DataHoraServidor();
    }
    f.qualification = double(o.qualification);
    f.packingList = double(o.packingList);
    f.order = double(o.order);
    f.sif = o.sif;
    f.ordering = static_cast<ShippingQuartersOrdering>(o.sort);
    f.showChamber = o.showChamber;
    f.showConformePara = o.showConforme;
    f.showLoadingTime = o.showTime;
    f.showLoadingWeight = o.showWeight;
    f.showLegend = o.showLegend;
    return f;
}

// The production line of the options among the lines open to the user (the first when none
// is named); nullopt when there is no such line.
std::optional<double> chooseLine(r14::db::MemDataset& lines, const std::optional<qint64>& wanted)
{
    const QString key = QStringLiteral("ID_LINHA_PRODUCAO");
    if (!wanted)
        return lines.value(0, lines.fieldIndex(key)).toDouble();
    if (!lines.locate(key, double(*wanted)))
        return std::nullopt;
    return double(*wanted);
}

// The headings the report prints above its columns, by field name.
QMap<QString, QString> printedHeadings(const r14::report::Report& report)
{
    QMap<QString, QString> headings;
    if (const r14::report::Band* band = r14::shipping::headingBand(report))
        for (const r14::shipping::SheetColumn& column :
             r14::shipping::sheetColumns(report, *band, r14::shipping::HeadingMatch::SameBox))
            headings.insert(column.value->field(), column.heading);
    return headings;
}

void writeCsvOutput(const r14::db::MemDataset& rows, const QString& output, const CsvProfile& profile,
                    std::ostream& out)
{
    if (output.isEmpty()) {
        r14::files::DescriptorWriter standardOutput(r14::os::standardOutputForBytes(),
                                                     QStringLiteral("standard output"));
        writeCsv(rows, standardOutput, profile);
        standardOutput.finish();
        return;
    }
    r14::files::ReplacingFile file(output);
    writeCsv(rows, file.device(), profile);
    file.commit();
    out << qUtf8Printable(output) << ": " << rows.recordCount() << " rows\n";
}

// Why the output file must not be written (exit code 2), or an empty text: checked before
// anything is written, since a report over its own database would destroy the data.
QString outputRefusal(const QString& output, const QString& database)
{
    // The rows of csv, the summary of the others: either would land in the database.
    if (!database.isEmpty() && r14::os::standardOutputIs(database))
        return QStringLiteral("standard output is the database %1 itself").arg(database);
    if (output.isEmpty())
        return {};
    if (const QString refused = r14::files::refusedOutputTarget(output); !refused.isEmpty())
        return refused;
    if (!database.isEmpty() && r14::files::isSameFile(output, database))
        return QStringLiteral("the output file %1 is the database %2 itself").arg(output, database);
    return {};
}

// The values an output name pattern may use: the days the report covers, as yyyy-mm-dd.
QMap<QString, QString> outputNameValues(const ShippingQuartersFilter& f)
{
    const QString day = QStringLiteral("yyyy-MM-dd");
    QString from = QStringLiteral("all");
    QString to = from;
    if (f.slaughterDateFilter) {
        from = f.slaughterFrom.toString(day);
        to = f.slaughterTo.toString(day);
    } else if (f.loadingDateFilter) {
        from = f.loadingFrom.date().toString(day);
        to = f.loadingTo.date().toString(day);
    }
    return {{QStringLiteral("line"), QString::number(qint64(f.productionLine))},
            {QStringLiteral("from"), from},
            {QStringLiteral("to"), to}};
}

// Pieces and weight per quarter group and in all, from the report rows.
void printTotals(const r14::db::MemDataset& rows, std::ostream& out)
{
    const int grupo = rows.fieldIndex(QStringLiteral("GRUPO"));
    const int peso = rows.fieldIndex(QStringLiteral("PESO"));
    std::map<QString, std::pair<qint64, r14::report::DecimalSum>> porGrupo;
    qint64 pecas = 0;
    r14::report::DecimalSum total;
    for (int r = 0; r < rows.recordCount(); ++r) {
        const double p = rows.value(r, peso).toDouble();
        auto& g = porGrupo[rows.value(r, grupo).toString()];
        ++g.first;
        g.second.add(p);
        ++pecas;
        total.add(p);
    }
    const QLocale c = QLocale::c();
    for (const auto& [name, g] : porGrupo)
        out << "  " << qUtf8Printable(name) << ": " << g.first << " quarters, "
            << qUtf8Printable(c.toString(g.second.value(), 'f', 3)) << " kg\n";
    out << "total: " << pecas << " quarters, " << qUtf8Printable(c.toString(total.value(), 'f', 3)) << " kg\n";
}

} // namespace

std::optional<ReportFormat> reportFormatNamed(const char* command)
{
    for (const ReportFormat format : {ReportFormat::Pdf, ReportFormat::Csv, ReportFormat::Xlsx})
        if (std::strcmp(command, commandName(format)) == 0)
            return format;
    return std::nullopt;
}

int runReportCommand(ReportFormat format, const QStringList& args, std::ostream& out,
                     std::ostream& err)
{
    const char* name = commandName(format);
    const QString command = QString::fromLatin1(name);
    // Only CSV goes to standard output when no file is named.
    const ParsedReportOptions parsed = parseReportOptions(args, format != ReportFormat::Csv);
    if (parsed.help) {
        out << qUtf8Printable(reportOptionsUsage(command));
        return kExitDone;
    }
    if (!parsed.error.isEmpty()) {
        err << "r14 " << name << ": " << qUtf8Printable(parsed.error) << "\n\n"
            << qUtf8Printable(reportOptionsUsage(command));
        return kExitUsage;
    }
    const ReportOptions& o = parsed.options;
    if (o.settingsFile.isEmpty() && !QFileInfo(o.database).isFile()) {
        err << "r14 " << name << ": no database file " << qUtf8Printable(o.database) << "\n";
        return kExitUsage;
    }
    QString password;
    QByteArray hostSettings;
    QString database = o.database;
    try {
        if (o.settingsFile.isEmpty()) {
            password = resolvePassword(o.credentials, err);
        } else {
            hostSettings = readHostSettingsFile(o.settingsFile);
            database = serverNameOf(hostSettings);
        }
    } catch (const UsageError& e) {
        err << "r14 " << name << ": " << e.what() << "\n";
        return kExitUsage;
    }
    const QString user = o.settingsFile.isEmpty()
        ? o.credentials.user
        : userNameOf(hostSettings);

    try {
        const ConnectedLibrary session = o.settingsFile.isEmpty()
            ? ConnectedLibrary(o.database, user, password, o.company)
            : ConnectedLibrary(hostSettings, o.company);
        ShippingQuartersRun run(r14::session::globalLibrary().DBXConnection());
        run.open();
        // The rows alone leave the legend unread. They are read whole, on one session: read in
        // parts on two and put together, a large report's rows held twice the memory for a
        // moment (at 300,000 quarters 280 MB against the 185 MB of one read), and the CSV
        // export is the command that keeps to the least.
        run.data().setReadLegendAhead(format != ReportFormat::Csv);
        run.data().setReadRowsOnTwoSessions(format != ReportFormat::Csv);

        r14::db::MemDataset& lines = run.data().cds_LinhaProducao();
        if (lines.recordCount() == 0) {
            err << "r14 " << name << ": no production line is open to user "
                << qUtf8Printable(user) << "\n";
            return kExitStopped;
        }
        const std::optional<double> line = chooseLine(lines, o.line);
        if (!line) {
            err << "r14 " << name << ": no production line " << *o.line
                << " among the lines open to user " << qUtf8Printable(user) << "\n";
            return kExitUsage;
        }
        ShippingQuartersFilter filter = filterOf(o, *line);
        QString output;
        try {
            output = expandOutputPattern(o.output, outputNameValues(filter));
        } catch (const UsageError& e) {
            err << "r14 " << name << ": " << e.what() << "\n";
            return kExitUsage;
        }
        if (const QString refused = outputRefusal(output, database); !refused.isEmpty()) {
            err << "r14 " << name << ": " << qUtf8Printable(refused) << "\n";
            return kExitUsage;
        }
        // A code the window would correct (an unknown family, qualification or order) would
        // silently widen a batch report: stop instead, with the window's message.
        const QStringList refused = r14::shipping::describeCodes(filter);
        for (const QString& message : refused)
            err << "r14 " << name << ": " << qUtf8Printable(message) << "\n";
        if (!refused.isEmpty())
            return kExitStopped;

        ProgressLine progress(err, format == ReportFormat::Pdf
                                       ? ProgressLine::modeFor(o.progress, r14::os::standardErrorIsTerminal())
                                       : ProgressLine::Mode::Off);
        progress.phase(QStringLiteral("reading the data"));
        const RunOutcome outcome = run.execute(filter);
        if (outcome != RunOutcome::Opened) {
            progress.finish();
            err << "r14 " << name << ": " << qUtf8Printable(r14::shipping::stopMessage(outcome)) << "\n";
            return kExitStopped;
        }

        const r14::db::MemDataset& rows = run.data().cds_Relatorio();
        if (format == ReportFormat::Csv) {
            const CsvProfile profile =
                o.csvExcelBrazil ? CsvProfile::excelBrazil(printedHeadings(run.ppRelatorio())) : CsvProfile{};
            writeCsvOutput(rows, output, profile, out);
            return kExitDone;
        }
        if (format == ReportFormat::Xlsx) {
            // The count comes every so often, not at each row: a line each time it passes
            // another step.
            int nextLine = kXlsxProgressRows;
            const r14::shipping::XlsxExport written = r14::shipping::writeShippingQuartersXlsx(
                run, output, [&](int done, int total) {
                    if (done < nextLine || done >= total)
                        return;
                    err << "r14 xlsx: row " << done << " of " << total << "\n" << std::flush;
                    nextLine = (done / kXlsxProgressRows + 1) * kXlsxProgressRows;
                });
            out << qUtf8Printable(output) << ": " << written.detailRows << " rows"
                << (written.legend ? ", legend" : "") << "\n";
            printTotals(rows, out);
            return kExitDone;
        }
        r14::report::DocumentInfo info = run.ppRelatorio().documentInfo();
        info.pdfA = o.pdfA;
        run.ppRelatorio().setDocumentInfo(info);
        const int pages = writeReportPdf(run.ppRelatorio(), output, [&](int page, int pageCount) {
            progress.pages(page, pageCount);
        });
        progress.finish();
        out << qUtf8Printable(output) << ": " << pages << " pages\n";
        printTotals(rows, out);
        return kExitDone;
    } catch (const std::bad_alloc&) {
        err << "r14 " << name << ": " << qUtf8Printable(r14::files::systemReason(ENOMEM)) << "\n";
        return kExitFailed;
    } catch (const std::exception& e) {
        err << "r14 " << name << ": " << e.what() << "\n";
        return kExitFailed;
    }
}

const char* reportCommandsUsage()
{
    return "  pdf --db FILE [filters] -o OUT.pdf   the report as a PDF file (r14 pdf --help)\n"
           "  csv --db FILE [filters] [-o OUT.csv] the report rows as CSV (r14 csv --help)\n"
           "  xlsx --db FILE [filters] -o OUT.xlsx the report as a spreadsheet (r14 xlsx --help)\n";
}

} // namespace r14::tool
