// From "Visualiza" to the first page on the screen, on a demo database of 300,000 quarters,
// through the library loaded as a host loads it: the window is opened by its export, both
// date filters are turned off so that every quarter is read, and the clock runs from the
// click to the preview showing page 1 (painted on the screen, before its page count if the
// count is still going on). Goal: 1.5 s held to two cores (`taskset -c 0,1`). The time until
// the page count is known ("Página 1 de N") is printed beside it.
// Each figure is the least of three rounds; the first round is printed too (cold caches).
// A second argument names a demo database to use (made there first when it does not exist),
// so that rounds of measurements need not build it again.
#include "forms/preview7.h"
#include "host/library.h"
#include "host/window_factories.h"
#include "hostdb/demo_database.h"
#include "hostdb/host_connection.h"
#include "platform/report/report_document.h"
#include "platform/report/report_viewer.h"
#include "reports/shipping_quarters/tf_rmapeamento_expedicao_quatos_v6.h"
#include "session/global_library.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>

using namespace r14;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("R14_DRIVER", "sqlite");
    qputenv("R14_ROLE_PASSWORD", hostdb::kDemoRolePassword);
    QApplication app(argc, argv);
    const int quarters = argc > 1 ? std::atoi(argv[1]) : 300000;
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "cannot create a scratch folder\n");
        return 1;
    }
    hostdb::DemoOptions options;
    options.quarters = quarters;
    const QString path =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : scratch.filePath(QStringLiteral("demo.db"));
    if (!QFileInfo::exists(path))
        hostdb::createDemoDatabase(path, options);

    // What the shared library's load does.
    session::TGlobal_Library::setEmbeddedHostInstaller(&hostdb::installHostObjects);
    host::Library::load();
    host::Library::DBSyncXE(
        QStringLiteral("SERVER NAME=%1\nUSER NAME=%2\nPASSWORD=%3\nDEFAULT COMPANY=1\n")
            .arg(path, QLatin1String(hostdb::kDemoUser), QLatin1String(hostdb::kDemoPassword))
            .toLocal8Bit()
            .constData());
    host::Library::Ex_F_RMapeamentoExpedicaoQuatosV6(false);
    auto* form = qobject_cast<shipping::TF_RMapeamentoExpedicaoQuatosV6*>(
        host::F_RMapeamentoExpedicaoQuatosV6.data());
    if (!form) {
        std::fprintf(stderr, "the window did not open\n");
        return 1;
    }
    form->cbFiltrarDataAbate()->setChecked(false);
    form->cbFiltrarDataCarregamento()->setChecked(false);

    double least = 1e9;
    double first = 0;
    double leastShown = 0;
    double leastCounted = 0;
    int pages = 0;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer clock;
        double seconds = -1;
        double shownAt = -1;   // the preview on the screen: the rows are read by then
        double countedAt = -1; // page 1 with its page count
        QTimer look;
        look.setInterval(1);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* preview = qobject_cast<forms::TCF_Preview7*>(QApplication::activeModalWidget());
            if (!preview || !preview->isVisible())
                return;
            if (shownAt < 0)
                shownAt = clock.nsecsElapsed() / 1e9;
            report::ReportViewer* viewer = preview->ppViewer1();
            if (seconds < 0 && viewer->pageOnScreen())
                seconds = clock.nsecsElapsed() / 1e9;
            if (!viewer->document() || viewer->document()->pagesLaidOut() < 1)
                return;
            viewer->repaint(); // with its page count
            countedAt = clock.nsecsElapsed() / 1e9;
            if (seconds < 0)
                seconds = countedAt;
            pages = viewer->document()->pagesLaidOut();
            preview->close();
        });
        look.start();
        clock.start();
        form->B_Visualiza()->click();
        // As the host's loop would between two clicks: the closed preview goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (seconds < 0 || countedAt < 0) {
            std::fprintf(stderr, "no page was shown\n");
            return 1;
        }
        if (round == 0)
            first = seconds;
        if (seconds < least) {
            least = seconds;
            leastShown = shownAt;
            leastCounted = countedAt;
        }
    }
    std::printf(
        "quarters %d: Visualiza to the first page %.3f s, of which %.3f s until the preview"
        " opens (the rows read); its page count at %.3f s; first round %.3f s; %d pages laid"
        " out by then; goal 1.5 s\n",
        quarters, least, leastShown, leastCounted, first, pages);
    host::Library::LibExit();
    host::Library::unload();
    return 0;
}
