#include "host/library.h"

#include "host/deployment_settings.h"
#include "host/exibir_relatorio.h"
#include "host/qt_translations.h"
#include "host/window_factories.h"
#include "host/settings_text.h"
#include "json/json_field_map.h"
#include "session/date_format.h"
#include "session/global_library.h"
#include "session/library_error.h"

#include <QApplication>

#include <memory>

namespace r14::host {

using r14::session::Global_Library;
using r14::session::LibraryError;
using r14::session::TGlobal_Library;

QPointer<QWidget> F_PesquisaGlobal7;
QPointer<QWidget> F_PesquisaGlobal7Report;
QPointer<QWidget> F_RMapeamentoExpedicaoQuatosV6;

namespace {

struct State
{
    bool loaded = false;
    std::unique_ptr<QApplication> ownedApp;
    QPointer<QWidget> mainWindow;

    // Reached only at process exit with the library still loaded (unload() releases the
    // application object otherwise). By then the run time has destroyed statics Qt relies on,
    // so the application object is left to the end of the process.
    ~State() { (void)ownedApp.release(); }
};

State& state()
{
    static State s;
    return s;
}

// QApplication keeps references to argc and argv for its whole life.
int g_argc = 1;
char g_arg0[] = "r14quartos";
char* g_argv[] = {g_arg0, nullptr};

void freeWindowsAndSession()
{
    Library::LibExit();
    delete state().mainWindow.data(); // report windows still open go with it
}

// Runs from the host's QApplication destructor, while widgets may still be deleted.
void beforeHostApplicationGoes()
{
    freeWindowsAndSession();
}

} // namespace

bool Library::isLoaded()
{
    return state().loaded;
}

bool Library::ownsApplication()
{
    return state().ownedApp != nullptr;
}

void Library::load()
{
    State& s = state();
    if (s.loaded)
        return;

    r14::json::buildFieldMaps();

    if (!QCoreApplication::instance())
        s.ownedApp = std::make_unique<QApplication>(g_argc, g_argv);
    else
        qAddPostRoutine(&beforeHostApplicationGoes);
    s.loaded = true;

    try {
        Global_Library = new TGlobal_Library(QCoreApplication::instance());
        F_PesquisaGlobal7 = createPesquisaGlobal7(mainWindow());
        F_PesquisaGlobal7Report = createPesquisaGlobal7Report(mainWindow());
    } catch (...) {
        // Nothing half-built stays behind a failed start-up.
        unload();
        throw;
    }
    r14::session::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    installQtTranslations();
}

void Library::unload()
{
    State& s = state();
    if (!s.loaded)
        return;
    if (!s.ownedApp)
        qRemovePostRoutine(&beforeHostApplicationGoes);
    freeWindowsAndSession();
    r14::json::releaseFieldMaps();
    s.ownedApp.reset();
    s.loaded = false;
}

QWidget* Library::mainWindow()
{
    State& s = state();
    if (!s.mainWindow) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw LibraryError(QStringLiteral("the library needs a QApplication; the host runs a "
                                              "non-GUI application object"));
        // Never shown: it only owns the library's top-level windows.
        s.mainWindow = new QWidget(nullptr, Qt::Window);
        s.mainWindow->setObjectName(QStringLiteral("r14quartosMainWindow"));
        s.mainWindow->setAttribute(Qt::WA_DontShowOnScreen);
    }
    return s.mainWindow;
}

void Library::DBSyncXE(const char* settings)
{
    TGlobal_Library& session = r14::session::globalLibrary();
    mainWindow();

    const SettingsText text = SettingsText::fromAnsi(settings);
    auto& params = session.DBXConnection().params();
    params.setValue(QStringLiteral("Database"), text.value(QStringLiteral("SERVER NAME")));
    params.setValue(QStringLiteral("User_Name"), text.value(QStringLiteral("USER NAME")));
    params.setValue(QStringLiteral("Password"), text.value(QStringLiteral("PASSWORD")));
    const QString company = text.value(QStringLiteral("DEFAULT COMPANY"));
    if (company.isEmpty())
        params.remove(QStringLiteral("DEFAULT COMPANY"));
    else
        params.setValue(QStringLiteral("DEFAULT COMPANY"), company);

    // Read at every call, so an installer's change needs no host restart.
    const DeploymentSettings deployment = DeploymentSettings::load();
    session.applyDeploymentSettings(deployment.driverId, deployment.rolePassword);

    session.DBXConnection().open();
}

void Library::SetEmpresa(double code)
{
    r14::session::globalLibrary().SetEmpresa(code);
}

void Library::Ex_F_RMapeamentoExpedicaoQuatosV6(bool modal)
{
    r14::session::globalLibrary();
    QWidget* form = createReportForm(mainWindow());
    F_RMapeamentoExpedicaoQuatosV6 = form;
    ExibirRelatorio(form, modal);
}

void Library::LibExit()
{
    delete F_PesquisaGlobal7.data();
    F_PesquisaGlobal7 = nullptr;
    delete F_PesquisaGlobal7Report.data();
    F_PesquisaGlobal7Report = nullptr;
    delete Global_Library.data();
    Global_Library = nullptr;
    removeQtTranslations();
}

} // namespace r14::host
