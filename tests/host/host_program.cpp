// A host program as a host author writes one: it links Qt Widgets (and not Qt SQL), loads
// the library (libr14quartos.so with dlopen, r14quartos.dll with LoadLibraryW: host_loader.h),
// calls the four exports inside a try and unloads the library.
// The first argument names the way it goes through the library's lifecycle; the second, when
// given, is the embedded database to connect to (the driver and role password come from the
// environment). R14_HOST_LIBRARY names the library to load instead of the build's, as given
// (a relative name, a link). Every caught
// failure is printed as "r14quartos: <what>" with what() as its bytes; on Windows, where it
// arrives as the library's structured exception, as "r14quartos: <message>" (its UTF-16 text
// as UTF-8) and a line with the exception's code, its argument count and its 8-bit text. The
// process must end with exit code 0 whatever the library did.

#ifndef _WIN32
#include "own_memory.h"
#endif

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "host_loader.h"

#include <sqlite3.h>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace {

using DBSyncXEFn = void (*)(std::int32_t, std::int32_t, const char*);
using SetEmpresaFn = void (*)(double);
using ExFn = void (*)(std::int32_t, std::uint8_t);
using LibExitFn = void (*)();

int g_argc = 1;
char g_arg0[] = "host_program";
char* g_argv[] = {g_arg0, nullptr};

std::string g_database;

struct Library
{
    void* handle = nullptr;
    DBSyncXEFn sync = nullptr;
    SetEmpresaFn company = nullptr;
    ExFn report = nullptr;
    LibExitFn libExit = nullptr;

    std::string path = qEnvironmentVariableIsSet("R14_HOST_LIBRARY") ? qgetenv("R14_HOST_LIBRARY").toStdString()
                                                                      : std::string(R14_SO_PATH);

    void load()
    {
        std::string error;
        handle = host_program::loadLibrary(path, error);
        if (!handle) {
            std::cout << "load: " << error << std::endl;
            std::exit(1);
        }
        sync = reinterpret_cast<DBSyncXEFn>(host_program::findExport(handle, "DBSyncXE"));
        company = reinterpret_cast<SetEmpresaFn>(host_program::findExport(handle, "SetEmpresa"));
        report = reinterpret_cast<ExFn>(host_program::findExport(handle, "Ex_F_RMapeamentoExpedicaoQuatosV6"));
        libExit = reinterpret_cast<LibExitFn>(host_program::findExport(handle, "LibExit"));
    }

    void unload()
    {
        std::string error;
        if (!host_program::unloadLibrary(handle, error))
            std::cout << "unload: " << error << std::endl;
        handle = nullptr;
    }

    bool stillMapped() const { return host_program::stillLoaded(path); }
};

void runFunction(void* call)
{
    (*static_cast<const std::function<void()>*>(call))();
}

// Runs one call of the library as the README's host does: what it raises is printed. A
// structured exception skips the destructors of the frames it leaves (this program's
// temporaries in `call` too: a few bytes that leak), as it would in a host of another language.
void guarded(const std::function<void()>& call)
{
    host_program::StructuredFailure failure;
    try {
        if (host_program::callCatchingStructured(&runFunction, const_cast<std::function<void()>*>(&call), failure)) {
            std::cout << "r14quartos: " << failure.message << std::endl;
            std::cout << "structured exception 0x" << std::hex << failure.code << std::dec << ", "
                      << failure.arguments << " arguments, 8-bit text: " << failure.codePage << std::endl;
        }
    } catch (const std::exception& e) {
        std::cout << "r14quartos: " << e.what() << std::endl;
    }
}

// The settings text of the embedded database, or an Oracle service nobody serves.
std::string settings(const char* password = "demo", const std::string& company = "1")
{
    const std::string server = g_database.empty() ? std::string("R14_NO_SUCH_SERVICE") : g_database;
    return "SERVER NAME=" + server + "\r\nUSER NAME=DEMO\r\nPASSWORD=" + password
        + "\r\nDEFAULT COMPANY=" + company + "\r\n";
}

void printVisibleWindows()
{
    int visible = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        visible += w->isVisible() ? 1 : 0;
    std::cout << "visible windows: " << visible << std::endl;
}

// The README's order: the host's application object outlives the library, and `calls` run
// in one try between loading and LibExit.
void asTheSample(const std::function<void(Library&)>& calls)
{
    QApplication app(g_argc, g_argv);
    Library lib;
    lib.load();
    guarded([&] { calls(lib); });
    guarded([&] { lib.libExit(); });
    lib.unload();
}

void connectAndOpenModelessReport(Library& lib)
{
    lib.sync(0, 0, settings().c_str());
    lib.report(0, 0);
    printVisibleWindows();
}

void sample()
{
    asTheSample([](Library& lib) {
        lib.sync(0, 0, settings().c_str());
        lib.company(1);
        std::cout << "connected" << std::endl;
    });
}

void companyFirst()
{
    asTheSample([](Library& lib) {
        lib.company(1);
        lib.sync(0, 0, settings().c_str());
    });
}

// A modeless report window is open when a later connect fails (the driver changes to one
// that is not installed).
void modelessThenConnectFails()
{
    asTheSample([](Library& lib) {
        connectAndOpenModelessReport(lib);
        qputenv("R14_DRIVER", "oracle");
        lib.sync(0, 0, settings().c_str());
    });
}

// The password "senhaçã" in the locale's 8-bit encoding (Latin-1 bytes E7 and E3).
void latin1Password()
{
    asTheSample([](Library& lib) {
        lib.sync(0, 0, settings("senha\xe7\xe3").c_str());
        std::cout << "connected" << std::endl;
    });
}

void applicationDeletedBeforeUnload()
{
    auto app = std::make_unique<QApplication>(g_argc, g_argv);
    Library lib;
    lib.load();
    guarded([&] { connectAndOpenModelessReport(lib); });
    app.reset();
    guarded([&] { lib.libExit(); });
    lib.unload();
}

// The library stays loaded until the process ends.
void applicationDeletedNoUnload()
{
    auto app = std::make_unique<QApplication>(g_argc, g_argv);
    Library lib;
    lib.load();
    guarded([&] { connectAndOpenModelessReport(lib); });
    lib.libExit();
    app.reset();
}

void coreApplicationOnly()
{
    QCoreApplication app(g_argc, g_argv);
    Library lib;
    lib.load();
    guarded([&] { lib.sync(0, 0, settings().c_str()); });
    guarded([&] { lib.libExit(); });
    lib.unload();
}

void threeCycles()
{
    QApplication app(g_argc, g_argv);
    for (int cycle = 1; cycle <= 3; ++cycle) {
        Library lib;
        lib.load();
        guarded([&] {
            lib.sync(0, 0, settings().c_str());
            lib.company(cycle);
            std::cout << "cycle " << cycle << " connected" << std::endl;
        });
        lib.libExit();
        lib.unload();
    }
}

// --- Windows and dialogs, as a host's user meets them -------------------------------------

QWidget* reportWindow()
{
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_RMapeamentoExpedicaoQuatosV6") && w->isVisible())
            found = w;
    return found;
}

// Answers every message box as a user does, printing its text, and cancels the print and
// file dialogs.
class ModalCloser
{
public:
    ModalCloser()
    {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                std::cout << "message: " << box->text().toStdString() << std::endl;
                box->accept();
            } else if (modal && (modal->inherits("QPrintDialog") || modal->inherits("QFileDialog"))) {
                static_cast<QDialog*>(modal)->reject();
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

void click(QWidget* window, const char* name)
{
    auto* button = window ? window->findChild<QAbstractButton*>(QString::fromUtf8(name)) : nullptr;
    if (!button) {
        std::cout << "no button " << name << std::endl;
        return;
    }
    std::cout << "click " << name << std::endl;
    button->click();
    QCoreApplication::processEvents();
}

// Types a code into a numeric field of the report window and leaves it, as its exit handler
// expects.
void typeAndLeave(QWidget* window, const char* name)
{
    auto* edit = window->findChild<QLineEdit*>(QString::fromUtf8(name));
    auto* other = window->findChild<QLineEdit*>(QStringLiteral("EdtSIF"));
    if (!edit || !other) {
        std::cout << "no field " << name << std::endl;
        return;
    }
    std::cout << "leave " << name << std::endl;
    QApplication::setActiveWindow(window);
    edit->setFocus();
    edit->setText(QStringLiteral("1"));
    other->setFocus();
    QCoreApplication::processEvents();
}

// Every command of the report window: its buttons, the lookups and leaving the fields.
void useEveryCommand(QWidget* window)
{
    for (const char* button : {"B_Visualiza", "B_Imprime", "btnFamília", "btnHabiitacao", "SpeedButton1",
                               "spbBuscaPedidos"})
        click(window, button);
    for (const char* field : {"edtFamilia", "edtHabilitacao", "edRomaneio", "edtPedido"})
        typeAndLeave(window, field);
}

// --- Scenarios --------------------------------------------------------------------------

// Load, a report, LibExit and dlclose, twenty times: each dlclose must unload the library
// (the next dlopen gets a fresh copy) and take its windows along, and memory stays flat.
void reportCycles()
{
    QApplication app(g_argc, g_argv);
    long afterFifth = 0;
    for (int cycle = 1; cycle <= 20; ++cycle) {
        Library lib;
        lib.load();
        guarded([&] {
            lib.sync(0, 0, settings().c_str());
            lib.report(0, 0);
            std::cout << "cycle " << cycle << " report open" << std::endl;
        });
        guarded([&] { lib.libExit(); });
        lib.unload();
        if (lib.stillMapped())
            std::cout << "cycle " << cycle << " still mapped after dlclose" << std::endl;
        if (reportWindow())
            std::cout << "cycle " << cycle << " window left after dlclose" << std::endl;
        if (cycle == 5)
            afterFifth = host_program::residentKilobytes();
    }
    std::cout << "growth after cycle 5: " << (host_program::residentKilobytes() - afterFifth) / 1024 << " MB" << std::endl;
}

void libExitWithModelessWindow()
{
    asTheSample([](Library& lib) {
        connectAndOpenModelessReport(lib);
        lib.libExit();
        ModalCloser closer;
        QWidget* window = reportWindow();
        useEveryCommand(window);
        click(window, "B_Sair");
        std::cout << "window closed: " << (reportWindow() ? "no" : "yes") << std::endl;
    });
}

// The host's timer calls LibExit while the modal report window runs its loop.
void libExitDuringModalReport()
{
    asTheSample([](Library& lib) {
        lib.sync(0, 0, settings().c_str());
        ModalCloser closer;
        QTimer::singleShot(300, [&] {
            guarded([&] { lib.libExit(); });
            std::cout << "LibExit done" << std::endl;
            QWidget* window = reportWindow();
            useEveryCommand(window);
            click(window, "B_Sair");
        });
        lib.report(0, 1);
        std::cout << "modal report returned" << std::endl;
    });
}

// The host's timer calls LibExit while a lookup dialog of the report window runs its loop.
void libExitDuringLookup(const char* button)
{
    asTheSample([button](Library& lib) {
        connectAndOpenModelessReport(lib);
        ModalCloser closer;
        QTimer::singleShot(500, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            std::cout << "open: " << (modal ? modal->metaObject()->className() : "nothing") << std::endl;
            guarded([&] { lib.libExit(); });
        });
        QWidget* window = reportWindow();
        click(window, button);
        std::cout << "lookup returned" << std::endl;
        click(window, "B_Visualiza");
        click(window, "B_Sair");
    });
}

// The host's timer calls LibExit while the preview of a report is open; its commands follow.
void libExitDuringPreview()
{
    asTheSample([](Library& lib) {
        connectAndOpenModelessReport(lib);
        ModalCloser closer;
        QWidget* window = reportWindow();
        click(window, "cbFiltrarDataAbate");
        click(window, "cbFiltrarDataCarregamento");
        QTimer::singleShot(1500, [&] {
            QWidget* preview = QApplication::activeModalWidget();
            std::cout << "open: " << (preview ? preview->metaObject()->className() : "nothing") << std::endl;
            guarded([&] { lib.libExit(); });
            for (const char* button : {"SpeedButton5", "SpeedButton3", "B_Imprime", "B_Exporta", "B_Sair"})
                click(preview, button);
        });
        click(window, "B_Visualiza");
        std::cout << "preview closed" << std::endl;
        click(window, "B_Visualiza");
        click(window, "B_Sair");
    });
}

void libExitDuringSingleLookup()
{
    libExitDuringLookup("SpeedButton1");
}

void libExitDuringMultipleLookup()
{
    libExitDuringLookup("btnFamília");
}

// Loaded by the name in R14_HOST_LIBRARY (relative, through a link); then the host changes
// its working folder before it connects.
void loadThenChangeFolder()
{
    asTheSample([](Library& lib) {
        if (!host_program::changeToRootFolder())
            std::cout << "chdir failed" << std::endl;
        lib.sync(0, 0, settings().c_str());
        std::cout << "connected" << std::endl;
    });
}

// Every export called from a worker thread is refused; the GUI thread's calls then work.
void workerThread()
{
    asTheSample([](Library& lib) {
        std::thread worker([&] {
            guarded([&] { lib.sync(0, 0, settings().c_str()); });
            guarded([&] { lib.company(1); });
            guarded([&] { lib.report(0, 0); });
            guarded([&] { lib.libExit(); });
        });
        worker.join();
        lib.sync(0, 0, settings().c_str());
        lib.company(1);
        lib.report(0, 0);
        std::cout << "connected on the GUI thread" << std::endl;
    });
}

// The host creates its QApplication after loading the library (which then made its own).
void applicationAfterLoad()
{
    Library lib;
    lib.load();
    {
        QApplication app(g_argc, g_argv);
        guarded([&] { lib.sync(0, 0, settings().c_str()); });
        guarded([&] { lib.libExit(); });
        lib.unload();
        QWidget w;
        std::cout << "host application still usable: " << (QApplication::instance() == &app ? "yes" : "no")
                  << std::endl;
    }
}

// A second DBSyncXE with a wrong password fails in that call; the right one connects again.
void secondDBSyncXE()
{
    asTheSample([](Library& lib) {
        lib.sync(0, 0, settings().c_str());
        lib.company(5);
        lib.sync(0, 0, settings().c_str());
        std::cout << "same settings kept the session" << std::endl;
        guarded([&] { lib.sync(0, 0, settings("wrong").c_str()); });
        guarded([&] { lib.company(5); });
        lib.sync(0, 0, settings("demo", "2").c_str());
        lib.report(0, 0);
        std::cout << "reconnected" << std::endl;
    });
}

// The passwords of a logon counted in the host's memory once DBSyncXE has logged on and enabled
// the role, and after LibExit: the user's, read from the file R14_TEST_USER_PASSWORD_FILE names
// onto the stack (which the count leaves out; a sanitizer keeps a copy of the environment in
// memory it does count), and the role's, R14_TEST_ROLE_PASSWORD. The role
// password comes from the environment, or from the deployment settings file R14_TEST_CONFIG
// names. A first DBSyncXE gives a wrong password that begins with the right one (refused), so
// that its copies count too. The settings texts are built where they are zeroed after the
// call: the host's own copies.
#ifndef _WIN32
void passwordsInMemory()
{
    const char* passwordFile = std::getenv("R14_TEST_USER_PASSWORD_FILE");
    const char* rolePassword = std::getenv("R14_TEST_ROLE_PASSWORD");
    char userPassword[128] = {};
    const int fd = passwordFile ? ::open(passwordFile, O_RDONLY) : -1;
    if (fd < 0 || !rolePassword)
        return;
    const ssize_t got = ::read(fd, userPassword, sizeof userPassword - 1);
    ::close(fd);
    if (got <= 0)
        return;
    if (const char* config = std::getenv("R14_TEST_CONFIG")) {
        ::setenv("R14_CONFIG", config, 1);
        ::unsetenv("R14_ROLE_PASSWORD");
        ::unsetenv("R14_DRIVER");
    }
    OwnMemory memory;
    const auto print = [&](const char* when) {
        std::cout << when << ": user password " << memory.bytesCopies(userPassword) << " bytes "
                  << memory.utf16Copies(userPassword) << " utf16, role password " << memory.bytesCopies(rolePassword)
                  << " bytes " << memory.utf16Copies(rolePassword) << " utf16" << std::endl;
    };
    QApplication app(g_argc, g_argv);
    Library lib;
    lib.load();
    std::string text;
    text.reserve(4096);
    text.append("SERVER NAME=").append(g_database).append("\r\nUSER NAME=DEMO\r\nPASSWORD=");
    text.append(userPassword).append("WRONG\r\nDEFAULT COMPANY=1\r\n");
    guarded([&] { lib.sync(0, 0, text.c_str()); });
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
    text.append("SERVER NAME=").append(g_database).append("\r\nUSER NAME=DEMO\r\nPASSWORD=");
    text.append(userPassword).append("\r\nDEFAULT COMPANY=1\r\n");
    guarded([&] {
        lib.sync(0, 0, text.c_str());
        lib.sync(0, 0, text.c_str()); // the same settings again keep the session
        lib.company(1);
    });
    std::fill(text.begin(), text.end(), '\0');
    print("logged on");
    guarded([&] { lib.libExit(); });
    print("after LibExit");
    lib.unload();
}

#endif

void reportFirst()
{
    asTheSample([](Library& lib) { lib.report(0, 0); });
}

// A host that uses SQLite itself keeps SQLite's memory statistics.
void sqliteStatistics()
{
    asTheSample([](Library& lib) {
        lib.sync(0, 0, settings().c_str());
        std::cout << "sqlite memory counted: " << (sqlite3_memory_used() > 0 ? "yes" : "no") << std::endl;
    });
}

// A database name with "ó" in the locale's encoding (Latin-1 byte F3), not a file.
void latin1DatabaseName()
{
    asTheSample([](Library& lib) {
        lib.sync(0, 0, "SERVER NAME=/nonexistent/relat\xf3rio.db\r\nUSER NAME=DEMO\r\nPASSWORD=demo\r\n");
    });
}

void utf8DatabaseName()
{
    asTheSample([](Library& lib) {
        lib.sync(0, 0, "SERVER NAME=/nonexistent/relat\xc3\xb3rio.db\r\nUSER NAME=DEMO\r\nPASSWORD=demo\r\n");
    });
}

void longDatabaseName()
{
    asTheSample([](Library& lib) {
        const std::string text = "SERVER NAME=/nonexistent/" + std::string(1 << 20, 'x')
            + ".db\r\nUSER NAME=DEMO\r\nPASSWORD=demo\r\n";
        lib.sync(0, 0, text.c_str());
    });
}

} // namespace

int main(int argc, char** argv)
{
    const std::map<std::string, void (*)()> scenarios = {
        {"sample", &sample},
        {"company-first", &companyFirst},
        {"modeless-then-connect-fails", &modelessThenConnectFails},
        {"application-deleted-before-unload", &applicationDeletedBeforeUnload},
        {"application-deleted-no-unload", &applicationDeletedNoUnload},
        {"core-application-only", &coreApplicationOnly},
        {"three-cycles", &threeCycles},
        {"latin1-password", &latin1Password},
        {"report-cycles", &reportCycles},
        {"libexit-with-modeless-window", &libExitWithModelessWindow},
        {"libexit-during-modal-report", &libExitDuringModalReport},
        {"libexit-during-preview", &libExitDuringPreview},
        {"libexit-during-single-lookup", &libExitDuringSingleLookup},
        {"libexit-during-multiple-lookup", &libExitDuringMultipleLookup},
        {"load-then-change-folder", &loadThenChangeFolder},
        {"worker-thread", &workerThread},
        {"application-after-load", &applicationAfterLoad},
        {"second-dbsyncxe", &secondDBSyncXE},
        {"report-first", &reportFirst},
        {"sqlite-statistics", &sqliteStatistics},
        {"latin1-database-name", &latin1DatabaseName},
        {"utf8-database-name", &utf8DatabaseName},
        {"long-database-name", &longDatabaseName},
#ifndef _WIN32
        {"passwords-in-memory", &passwordsInMemory},
#endif
    };
    const auto scenario = argc > 1 ? scenarios.find(argv[1]) : scenarios.end();
    if (scenario == scenarios.end()) {
        std::cout << "usage: host_program SCENARIO [DATABASE]" << std::endl;
        return 2;
    }
    if (argc > 2)
        g_database = argv[2];
    host_program::prepareProcess();
    // Qt's own file and print dialogs, which the modal closer can answer; Windows' native ones
    // are not widgets of the process.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    scenario->second();
    std::cout << "host done" << std::endl;
    return 0;
}
