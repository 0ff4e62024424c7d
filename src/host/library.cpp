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
#include "platform/db/db_error.h"
#include "platform/os/module_path.h"
#include "platform/text/secret_text.h"

#include <QApplication>
#include <QScopeGuard>
#include <QThread>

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
    // The application object the library started with: the host's, or its own.
    QCoreApplication* application = nullptr;
    std::unique_ptr<QApplication> ownedApp;
    // Set by the first DBSyncXE, cleared by LibExit: the calls that need the session's
    // settings are refused before it, instead of logging on with empty ones.
    bool settingsGiven = false;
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

// What LibExit frees: the session module, then the lookup dialogs bound to its connection.
void createSession()
{
    Global_Library = new TGlobal_Library(QCoreApplication::instance());
    F_PesquisaGlobal7 = createPesquisaGlobal7(Library::mainWindow());
    F_PesquisaGlobal7Report = createPesquisaGlobal7Report(Library::mainWindow());
    installQtTranslations();
}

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
    // Where the deployment settings lie is resolved now, while the working folder is still the
    // one the library was loaded from.
    DeploymentSettings::defaultConfigPath();

    if (!QCoreApplication::instance())
        s.ownedApp = std::make_unique<QApplication>(g_argc, g_argv);
    else
        qAddPostRoutine(&beforeHostApplicationGoes);
    s.loaded = true;
    s.application = QCoreApplication::instance();
    s.settingsGiven = false;

    try {
        createSession();
    } catch (...) {
        // Nothing half-built stays behind a failed start-up.
        unload();
        throw;
    }
    r14::session::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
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
    if (s.ownedApp && QCoreApplication::instance() != s.ownedApp.get()) {
        // The host made an application object of its own after ours (checkCaller refused its
        // calls): destroying ours now would take the process-wide application state from
        // under the host's. It is left to the end of the process.
        (void)s.ownedApp.release();
    }
    s.ownedApp.reset();
    s.application = nullptr;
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

void Library::checkThread(const char* function)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Qt's widgets and the session's connections belong to the GUI thread; a call from
    // another one would break them for the GUI thread's later calls.
    if (app && QThread::currentThread() != app->thread())
        throw LibraryError(QStringLiteral("%1 was called on a thread that is not the GUI thread: "
                                          "call the library's functions on the host's GUI thread "
                                          "(nothing was done)")
                               .arg(QLatin1StringView(function)));
}

void Library::checkCaller(const char* function)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return; // the host's application object is gone: only the release is left to do
    checkThread(function);
    if (app != state().application)
        throw LibraryError(QStringLiteral("%1: the host created its QApplication after loading the "
                                          "library, which had to make one of its own; create the "
                                          "QApplication before dlopen")
                               .arg(QLatin1StringView(function)));
}

namespace {

void requireSettings()
{
    if (!state().settingsGiven)
        throw LibraryError(QStringLiteral("not connected: DBSyncXE was not called"));
}

// The same failure, saying which deployment settings the connect used when they may be its
// cause: the driver (the layer's own messages: a driver not installed, no such file) and the
// role password (the library's message when none is set, Oracle's refusal of the role). A
// driver or role password that is not the one meant is most often a settings file not found.
[[noreturn]] void rethrowWithSource(const QString& source)
{
    const QString note = QStringLiteral(" (deployment settings: %1)").arg(source);
    try {
        throw;
    } catch (const r14::db::DbError& e) {
        const int code = e.oracleCode();
        if (code != 0 && code != 1924 && code != 1979)
            throw;
        throw r14::db::DbError(e.message() + note);
    } catch (const LibraryError& e) {
        throw LibraryError(e.message() + note);
    }
}

} // namespace

void Library::DBSyncXE(const char* settings)
{
    // Where unloading leaves the library in the process (Windows), a host that loads it again
    // after LibExit gets the same copy: its first DBSyncXE starts the session afresh, as a
    // new copy would.
    if (!Global_Library && state().loaded && !r14::os::releasesAtUnload())
        createSession();
    TGlobal_Library& session = r14::session::globalLibrary();
    mainWindow();

    // The text holds the password; the connection keeps the one copy its reconnects need.
    SettingsText text = SettingsText::fromAnsi(settings);
    const auto wipeText = qScopeGuard([&] { text.wipe(); });
    r14::db::Connection& connection = session.DBXConnection();
    auto& params = connection.params();
    // Compared as they are stored, so that no second copy of the password is made; a value
    // equal to the stored one leaves that in place, and its new copy is overwritten. A value
    // replaced is overwritten unless a copy of the settings still holds it (a session opening
    // on another thread).
    bool settingsChanged = false;
    const auto store = [&](const QString& name, QString value) {
        if (params.contains(name) && params.value(name) == value) {
            r14::text::wipe(value);
            return;
        }
        settingsChanged = true;
        QString replaced = params.value(name);
        params.setValue(name, value);
        r14::text::wipeUnlessShared(replaced);
    };
    store(QStringLiteral("Database"), text.value(QStringLiteral("SERVER NAME")));
    store(QStringLiteral("User_Name"), text.value(QStringLiteral("USER NAME")));
    store(QStringLiteral("Password"), text.value(QStringLiteral("PASSWORD")));
    const QString company = text.value(QStringLiteral("DEFAULT COMPANY"));
    if (company.isEmpty()) {
        settingsChanged = settingsChanged || params.contains(QStringLiteral("DEFAULT COMPANY"));
        params.remove(QStringLiteral("DEFAULT COMPANY"));
    } else {
        store(QStringLiteral("DEFAULT COMPANY"), company);
    }

    state().settingsGiven = true;

    // Read at every call, so an installer's change needs no host restart.
    DeploymentSettings deployment = DeploymentSettings::load();
    // The session keeps the role password it uses; this copy is overwritten when it is not that one.
    const auto wipeRolePassword = qScopeGuard([&] { r14::text::wipeUnlessShared(deployment.rolePassword); });
    const bool deploymentChanged = session.applyDeploymentSettings(deployment.driverId, deployment.rolePassword);

    // Other settings than the open session's log on with them now, so that a wrong password
    // fails in this call and not at some later reconnect; the same settings keep the session
    // (and the company SetEmpresa set on it).
    if (connection.isOpen() && (deploymentChanged || settingsChanged))
        connection.close();
    try {
        connection.open();
    } catch (...) {
        rethrowWithSource(deployment.source);
    }
}

void Library::SetEmpresa(double code)
{
    TGlobal_Library& session = r14::session::globalLibrary();
    requireSettings();
    session.SetEmpresa(code);
}

void Library::Ex_F_RMapeamentoExpedicaoQuatosV6(bool modal)
{
    r14::session::globalLibrary();
    requireSettings();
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
    state().settingsGiven = false;
    removeQtTranslations();
}

} // namespace r14::host
