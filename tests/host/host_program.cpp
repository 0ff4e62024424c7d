// A host program as a host author writes one: it links Qt Widgets (and not Qt SQL), loads
// libr14quartos.so with dlopen, calls the four exports inside a try and unloads the library.
// The first argument names the way it goes through the library's lifecycle; the second, when
// given, is the embedded database to connect to (the driver and role password come from the
// environment). Every caught failure is printed as "r14quartos: <what>"; the process must end
// with exit code 0 whatever the library did.

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QWidget>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>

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

    void load()
    {
        handle = dlopen(R14_SO_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            std::cout << "dlopen: " << dlerror() << std::endl;
            std::exit(1);
        }
        sync = reinterpret_cast<DBSyncXEFn>(dlsym(handle, "DBSyncXE"));
        company = reinterpret_cast<SetEmpresaFn>(dlsym(handle, "SetEmpresa"));
        report = reinterpret_cast<ExFn>(dlsym(handle, "Ex_F_RMapeamentoExpedicaoQuatosV6"));
        libExit = reinterpret_cast<LibExitFn>(dlsym(handle, "LibExit"));
    }

    void unload()
    {
        if (dlclose(handle) != 0)
            std::cout << "dlclose: " << dlerror() << std::endl;
        handle = nullptr;
    }
};

// Runs one call of the library as the README's host does: what it raises is printed.
void guarded(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        std::cout << "r14quartos: " << e.what() << std::endl;
    }
}

// The settings text of the embedded database, or an Oracle service nobody serves.
std::string settings(const char* password = "demo")
{
    const std::string server = g_database.empty() ? std::string("R14_NO_SUCH_SERVICE") : g_database;
    return "SERVER NAME=" + server + "\r\nUSER NAME=DEMO\r\nPASSWORD=" + password
        + "\r\nDEFAULT COMPANY=1\r\n";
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
    lib.libExit();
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
    };
    const auto scenario = argc > 1 ? scenarios.find(argv[1]) : scenarios.end();
    if (scenario == scenarios.end()) {
        std::cout << "usage: host_program SCENARIO [DATABASE]" << std::endl;
        return 2;
    }
    if (argc > 2)
        g_database = argv[2];
    scenario->second();
    std::cout << "host done" << std::endl;
    return 0;
}
