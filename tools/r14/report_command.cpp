#include "report_command.h"

#include "csv_writer.h"
#include "embedded_session.h"
#include "report_options.h"

#include "forms/error_display.h"
#include "host/library.h"
#include "platform/db/mem_dataset.h"
#include "reports/shipping_quarters/form_report.h"
#include "reports/shipping_quarters/currency_edit.h"
#include "reports/shipping_quarters/tf_rmapeamento_expedicao_quatos_v6.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <exception>
#include <iostream>
#include <map>

namespace r14::tool {

namespace {

using r14::reports::ShippingQuartersData;
using r14::reports::TF_RMapeamentoExpedicaoQuatosV6;

constexpr int kExitDone = 0;
constexpr int kExitStopped = 1;
constexpr int kExitUsage = 2;
constexpr int kExitFailed = 3;

// What the unshown window said during one command.
struct Transcript
{
    int messages = 0;  // warnings and errors about the filters
    int errors = 0;    // failures shown by the error display
};

// Fills the window from the options the way a user would, leaving each field so that its
// exit handling (lookup, message, correction) runs as in the window.
void fillForm(TF_RMapeamentoExpedicaoQuatosV6& form, const ReportOptions& o)
{
    form.edtFamilia()->SetValue(double(o.family));
    form.edtFamiliaExit(form.edtFamilia());

    form.cbFiltrarDataAbate()->setChecked(o.slaughterFilter);
    if (o.slaughterFrom) {
        form.cxDateEditDataAbate()->setDate(*o.slaughterFrom);
        form.cxDateEditDataAbateFinal()->setDate(*o.slaughterTo);
    }
    form.cbFiltrarDataCarregamento()->setChecked(o.loadingFilter);
    if (o.loadingFrom) {
        form.cxDtCarregamentoInicial()->setDateTime(*o.loadingFrom);
        form.cxDtCarregamentoFinal()->setDateTime(*o.loadingTo);
    }

    form.edtHabilitacao()->SetValue(double(o.qualification));
    form.edtHabilitacaoExit(form.edtHabilitacao());
    form.edRomaneio()->SetValue(double(o.packingList));
    form.edRomaneioExit(form.edRomaneio());
    form.edtPedido()->SetValue(double(o.order));
    form.edtPedidoExit(form.edtPedido());
    form.EdtSIF()->setText(o.sif);
    form.NumEditSIFExit(form.EdtSIF());

    form.setOrdenacao(o.sort);
    form.ckbExibirCamara()->setChecked(o.showChamber);
    form.ckbComformePara()->setChecked(o.showConforme);
    form.ckbHorarioExpedicao()->setChecked(o.showTime);
    form.ckbPesoExpedicao()->setChecked(o.showWeight);
    form.CkB_ExibirLegenda()->setChecked(o.showLegend);
}

// Pieces and weight per quarter group and in all, from the report rows.
void printTotals(const r14::db::MemDataset& rows, std::ostream& out)
{
    const int grupo = rows.fieldIndex(QStringLiteral("GRUPO"));
    const int peso = rows.fieldIndex(QStringLiteral("PESO"));
    std::map<QString, std::pair<qint64, double>> porGrupo;
    qint64 pecas = 0;
    double total = 0;
    for (int r = 0; r < rows.recordCount(); ++r) {
        const double p = rows.value(r, peso).toDouble();
        auto& g = porGrupo[rows.value(r, grupo).toString()];
        ++g.first;
        g.second += p;
        ++pecas;
        total += p;
    }
    const QLocale c = QLocale::c();
    for (const auto& [name, g] : porGrupo)
        out << "  " << qPrintable(name) << ": " << g.first << " quarters, "
            << qPrintable(c.toString(g.second, 'f', 3)) << " kg\n";
    out << "total: " << pecas << " quarters, " << qPrintable(c.toString(total, 'f', 3)) << " kg\n";
}

} // namespace

int runReportCommand(ReportFormat format, const QStringList& args, std::ostream& out,
                     std::ostream& err)
{
    const char* name = format == ReportFormat::Pdf ? "pdf" : "csv";
    const QString command = QString::fromLatin1(name);
    const ParsedReportOptions parsed = parseReportOptions(args, format == ReportFormat::Pdf);
    if (parsed.help) {
        out << qPrintable(reportOptionsUsage(command));
        return kExitDone;
    }
    if (!parsed.error.isEmpty()) {
        err << "r14 " << name << ": " << qPrintable(parsed.error) << "\n\n"
            << qPrintable(reportOptionsUsage(command));
        return kExitUsage;
    }
    const ReportOptions& o = parsed.options;
    if (!QFileInfo(o.database).isFile()) {
        err << "r14 " << name << ": no database file " << qPrintable(o.database) << "\n";
        return kExitUsage;
    }

    Transcript transcript;
    const r14::forms::ScopedErrorPresenter errors([&](QWidget*, const QString& text) {
        ++transcript.errors;
        err << "r14 " << name << ": " << qPrintable(text) << "\n";
    });

    try {
        const EmbeddedSession session(o.database, o.user, o.password, o.company);

        TF_RMapeamentoExpedicaoQuatosV6 form(r14::host::Library::mainWindow());
        form.setMessageSink([&](QMessageBox::Icon icon, const QString& text) {
            if (icon == QMessageBox::Warning || icon == QMessageBox::Critical
                || icon == QMessageBox::NoIcon)
                ++transcript.messages;
            err << "r14 " << name << ": " << qPrintable(text) << "\n";
        });
        form.FormShow(&form);

        if (form.DBLookupComboBoxLinha()->count() == 0) {
            err << "r14 " << name << ": no production line is open to user "
                << qPrintable(o.user) << "\n";
            return kExitStopped;
        }
        if (o.line && !form.setLinhaProducao(double(*o.line))) {
            err << "r14 " << name << ": no production line " << *o.line
                << " among the lines open to user " << qPrintable(o.user) << "\n";
            return kExitUsage;
        }
        fillForm(form, o);
        // A filter the window corrected (an unknown family, qualification or order) would
        // silently widen a batch report: stop instead, after the window's own message.
        if (transcript.messages > 0 || transcript.errors > 0)
            return kExitStopped;

        int pages = 0;
        form.setOutputHandler([&](r14::report::Report& report, ShippingQuartersData& data) {
            if (format == ReportFormat::Pdf) {
                pages = r14::reports::writeReportPdf(report, o.output, [&](int page) {
                    if (page == 1 || page % 50 == 0)
                        err << "r14 pdf: page " << page << "\n" << std::flush;
                });
                out << qPrintable(o.output) << ": " << pages << " pages\n";
                printTotals(data.cds_Relatorio(), out);
                return;
            }
            if (o.output.isEmpty()) {
                QFile stdOut;
                if (!stdOut.open(stdout, QIODevice::WriteOnly))
                    throw std::runtime_error("cannot write to standard output");
                writeCsv(data.cds_Relatorio(), stdOut);
                return;
            }
            QFile file(o.output);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw std::runtime_error(QStringLiteral("cannot write %1: %2")
                                             .arg(o.output, file.errorString())
                                             .toStdString());
            writeCsv(data.cds_Relatorio(), file);
            if (!file.flush())
                throw std::runtime_error(QStringLiteral("cannot write %1: %2")
                                             .arg(o.output, file.errorString())
                                             .toStdString());
            out << qPrintable(o.output) << ": " << data.cds_Relatorio().recordCount() << " rows\n";
        });
        form.B_Imprime()->click();
        if (transcript.errors > 0)
            return kExitFailed;
        return form.lastRunCompleted() ? kExitDone : kExitStopped;
    } catch (const std::exception& e) {
        err << "r14 " << name << ": " << e.what() << "\n";
        return kExitFailed;
    }
}

const char* reportCommandsUsage()
{
    return "  pdf --db FILE [filters] -o OUT.pdf   the report as a PDF file (r14 pdf --help)\n"
           "  csv --db FILE [filters] [-o OUT.csv] the report rows as CSV (r14 csv --help)\n";
}

} // namespace r14::tool
