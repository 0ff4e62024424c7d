// `r14 pdf`, `r14 csv` and `r14 xlsx` end to end on demo databases of 10,000 to 300,000 shipped
// quarters: wall time, peak memory and pages of the real commands (child processes, as a batch
// user runs them; the PDF and the spreadsheet the best of three runs each, in turn), and, in
// this process, the share of the three phases of the same report: data (the report's run up to
// its output: queries into memory), layout (every page into display lists) and painting (the
// display lists into the PDF file).
//
// Targets on this machine: the PDF at most 0.68 ms a page end to end at 100,000 quarters; memory
// flat in the report's size, at 300,000 quarters at most 300 MB for `r14 pdf` and 200 MB for
// `r14 csv`; the file at most 4,000 bytes a page on average (the demo's 20,000 quarters are the
// reference); the spreadsheet (`r14 xlsx`) at 100,000 quarters no slower than the PDF and at
// most 200 MB.
//
// usage: bench_r14_pdf [quarters...]   (default: 10000 20000 100000 300000)

#include "connected_library.h"

#include "hostdb/demo_database.h"
#include "platform/report/report.h"
#include "platform/report/report_document.h"
#include "platform/report/report_output.h"
#include "platform/report/report_viewer.h"
#include "reports/shipping_quarters/filter_captions.h"
#include "reports/shipping_quarters/shipping_quarters_data.h"
#include "reports/shipping_quarters/shipping_quarters_run.h"
#include "session/global_library.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

struct EndToEnd
{
    double seconds = 0;
    double peakMb = 0;
    int pages = 0;
    int exitCode = -1;
};

// Runs of the commands that are compared with each other.
constexpr int kRounds = 3;

// Of two runs of a command: the shorter time, the larger peak; a failed run fails both.
EndToEnd bestOf(const EndToEnd& a, const EndToEnd& b)
{
    EndToEnd best = a.seconds <= b.seconds ? a : b;
    best.peakMb = std::max(a.peakMb, b.peakMb);
    best.exitCode = a.exitCode != 0 ? a.exitCode : b.exitCode;
    return best;
}

// The page count `r14 pdf` prints; 0 when it printed none.
int pagesIn(const QByteArray& stdoutText)
{
    const auto match = QRegularExpression(QStringLiteral("(\\d+) pages")).match(QString::fromUtf8(stdoutText));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

#ifdef Q_OS_WIN
// Windows tells no child's peak memory after it ended: the time and pages only, the peak
// left unknown (NaN).
EndToEnd runR14(const char* command, const QString& database, const QString& output)
{
    EndToEnd result;
    result.peakMb = std::nan("");
    QElapsedTimer timer;
    timer.start();
    QProcess r14;
    r14.setStandardErrorFile(QProcess::nullDevice());
    r14.start(QStringLiteral(R14_BIN), {QString::fromLatin1(command), QStringLiteral("--db"), database,
                                       QStringLiteral("--no-slaughter-filter"), QStringLiteral("--no-loading-filter"),
                                       QStringLiteral("-o"), output});
    if (!r14.waitForFinished(-1))
        return result;
    result.seconds = timer.nsecsElapsed() / 1e9;
    result.exitCode = r14.exitStatus() == QProcess::NormalExit ? r14.exitCode() : -1;
    result.pages = pagesIn(r14.readAllStandardOutput());
    return result;
}
#else
// Runs `r14 <command>` in a child of its own so its peak memory is its alone.
EndToEnd runR14(const char* command, const QString& database, const QString& output)
{
    EndToEnd result;
    QElapsedTimer timer;
    int pipeFd[2];
    if (pipe(pipeFd) != 0)
        return result;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFd[1], STDOUT_FILENO);
        close(pipeFd[0]);
        // Its progress lines would interleave with the table.
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0)
            dup2(devNull, STDERR_FILENO);
        const QByteArray db = database.toLocal8Bit();
        const QByteArray out = output.toLocal8Bit();
        execl(R14_BIN, R14_BIN, command, "--db", db.constData(), "--no-slaughter-filter",
              "--no-loading-filter", "-o", out.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFd[1]);
    QByteArray stdoutText;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFd[0], buffer, sizeof buffer)) > 0)
        stdoutText.append(buffer, n);
    close(pipeFd[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    result.seconds = timer.nsecsElapsed() / 1e9;
    result.peakMb = usage.ru_maxrss / 1024.0;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.pages = pagesIn(stdoutText);
    return result;
}
#endif

struct Phases
{
    double data = 0;
    double layout = 0;
    double painting = 0;
    int pages = 0;
    double viewerFirstPageMs = 0; // from the data being open to page 1 on screen
    double viewerKeptMb = 0;      // what the viewer holds once every page was generated
    double viewerFindMs = 0;      // finding a text on every page, most of them packed
};

// The same report in this process, timing each phase apart.
Phases measurePhases(const QString& database, const QString& output)
{
    using namespace r14::shipping;
    Phases phases;
    const r14::tool::ConnectedLibrary session(database, QStringLiteral("DEMO"),
                                              QStringLiteral("demo"), {});
    ShippingQuartersRun run(r14::session::globalLibrary().DBXConnection());
    run.open();
    ShippingQuartersFilter filter;
    filter.productionLine = run.data().cds_LinhaProducao().value(0, 0).toDouble();
    filter.slaughterDateFilter = false;
    filter.loadingDateFilter = false;
    describeCodes(filter);

    QElapsedTimer timer;
    timer.start();
    if (run.execute(filter) != RunOutcome::Opened) {
        std::fprintf(stderr, "%s\n", qPrintable(ShippingQuartersData::noDataMessage()));
        return phases;
    }
    phases.data = timer.nsecsElapsed() / 1e9;
    r14::report::ReportDocument document(run.ppRelatorio());
    timer.restart();
    document.start();
    document.layoutAll();
    phases.layout = timer.nsecsElapsed() / 1e9;
    phases.pages = document.pageCount();
    timer.restart();
    r14::report::renderToPdf(document, output);
    phases.painting = timer.nsecsElapsed() / 1e9;

    r14::report::ReportViewer viewer;
    viewer.resize(1000, 800);
    viewer.show();
    timer.restart();
    viewer.setReport(&run.ppRelatorio());
    viewer.generate();
    viewer.grab();
    phases.viewerFirstPageMs = timer.nsecsElapsed() / 1e6;
    viewer.finishGeneration();
    phases.viewerKeptMb = viewer.document()->approximateBytes() / 1048576.0;
    timer.restart();
    viewer.findText(QStringLiteral("Total NF"));
    phases.viewerFindMs = timer.nsecsElapsed() / 1e6;
    return phases;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> sizes;
    for (const QString& arg : app.arguments().mid(1))
        sizes << arg.toInt();
    if (sizes.isEmpty())
        sizes = {10000, 20000, 100000, 300000};

    QTemporaryDir dir;
    std::printf("%-9s %9s %9s %7s %10s %8s | %7s %7s %7s  (shares of the in-process run) | %9s %9s\n",
                "quarters", "wall s", "peak MB", "pages", "bytes/page", "ms/page", "data", "layout", "paint",
                "csv s", "csv MB");
    for (int quarters : sizes) {
        const QString database = dir.filePath(QStringLiteral("demo-%1.db").arg(quarters));
        r14::hostdb::DemoOptions options;
        options.quarters = quarters;
        r14::hostdb::createDemoDatabase(database, options);

        const QString cliPdf = dir.filePath(QStringLiteral("cli-%1.pdf").arg(quarters));
        const QString sheet = dir.filePath(QStringLiteral("cli-%1.xlsx").arg(quarters));
        // The PDF and the spreadsheet are compared: each runs kRounds times, in turn, and
        // counts with its best time and its largest peak, so that a slow moment of a shared
        // machine falls on neither alone.
        EndToEnd e2e = runR14("pdf", database, cliPdf);
        EndToEnd xlsx = runR14("xlsx", database, sheet);
        for (int round = 1; round < kRounds; ++round) {
            e2e = bestOf(e2e, runR14("pdf", database, cliPdf));
            xlsx = bestOf(xlsx, runR14("xlsx", database, sheet));
        }
        const EndToEnd csv = runR14("csv", database, dir.filePath(QStringLiteral("cli-%1.csv").arg(quarters)));
        if (e2e.exitCode != 0 || csv.exitCode != 0 || xlsx.exitCode != 0) {
            std::fprintf(stderr, "r14 failed (pdf exit %d, csv exit %d, xlsx exit %d) on %d quarters\n",
                         e2e.exitCode, csv.exitCode, xlsx.exitCode, quarters);
            return 1;
        }
        const Phases p = measurePhases(database, dir.filePath(QStringLiteral("in-%1.pdf").arg(quarters)));
        const double total = p.data + p.layout + p.painting;
        const double bytesPerPage = e2e.pages > 0 ? double(QFileInfo(cliPdf).size()) / e2e.pages : 0;
        const double msPerPage = e2e.pages > 0 ? 1000 * e2e.seconds / e2e.pages : 0;
        std::printf("%-9d %9.2f %9.1f %7d %10.0f %8.2f | %6.0f%% %6.0f%% %6.0f%%  (%.2f s + %.2f s + %.2f s) | %9.2f "
                    "%9.1f\n",
                    quarters, e2e.seconds, e2e.peakMb, e2e.pages, bytesPerPage, msPerPage, 100 * p.data / total,
                    100 * p.layout / total, 100 * p.painting / total, p.data, p.layout, p.painting, csv.seconds,
                    csv.peakMb);
        std::printf("          viewer: page 1 on screen %.0f ms after the data is open; %.1f MB of pages kept; "
                    "a text found on every page in %.0f ms\n",
                    p.viewerFirstPageMs, p.viewerKeptMb, p.viewerFindMs);
        std::printf("          xlsx: %.2f s, peak %.1f MB, %.1f MB file (pdf: %.2f s, peak %.1f MB)\n", xlsx.seconds,
                    xlsx.peakMb, QFileInfo(sheet).size() / 1048576.0, e2e.seconds, e2e.peakMb);
        if (quarters == 100000)
            std::printf("target 100,000 quarters: r14 xlsx no slower than r14 pdf (%s) and at most 200 MB (%s)\n",
                        xlsx.seconds <= e2e.seconds ? "met" : "missed", xlsx.peakMb <= 200 ? "met" : "missed");
        if (quarters == 20000)
            std::printf("target 20,000 quarters: at most 4,000 bytes a page (%s)\n",
                        bytesPerPage <= 4000 ? "met" : "missed");
        if (quarters == 100000)
            std::printf("target 100,000 quarters: at most 0.68 ms a page end to end (%s)\n",
                        msPerPage <= 0.68 ? "met" : "missed");
        if (quarters == 300000)
            std::printf("target 300,000 quarters: r14 pdf at most 300 MB (%s), r14 csv at most 200 MB (%s)\n",
                        e2e.peakMb <= 300 ? "met" : "missed", csv.peakMb <= 200 ? "met" : "missed");
    }
    return 0;
}
