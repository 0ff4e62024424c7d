#include "window_command.h"

#include "command_line.h"
#include "connected_library.h"
#include "credentials.h"
#include "host_settings_file.h"

#include "platform/files/bounded_read.h"
#include "platform/files/file_error.h"
#include "platform/os/module_path.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <cstdint>
#include <exception>
#include <iostream>
#include <optional>

namespace r14::tool {

namespace {

using DBSyncXEFn = void (*)(std::int32_t, std::int32_t, const char*);
using SetEmpresaFn = void (*)(double);
using ExFn = void (*)(std::int32_t, std::uint8_t);
using LibExitFn = void (*)();

struct WindowOptions
{
    bool help = false;
    QString database;
    QString settingsFile;
    Credentials credentials;
    std::optional<double> company;
    bool modal = true;
};

QString parse(const QStringList& args, WindowOptions& o)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        try {
            if (takeCredentialOption(args, i, o.credentials))
                continue;
        } catch (const UsageError& e) {
            return QString::fromUtf8(e.what());
        }
        const QString& arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            o.help = true;
            return {};
        } else if (arg == QLatin1String("--db") && hasValue) {
            try {
                o.database = fileNameArgument(arg, args.at(++i));
            } catch (const UsageError& e) {
                return QString::fromUtf8(e.what());
            }
            if (const QString refusal = lineBreakRefusal(arg, o.database); !refusal.isEmpty())
                return refusal;
        } else if (arg == QLatin1String("--settings") && hasValue) {
            try {
                o.settingsFile = fileNameArgument(arg, args.at(++i));
            } catch (const UsageError& e) {
                return QString::fromUtf8(e.what());
            }
        } else if (arg == QLatin1String("--company") && hasValue) {
            bool ok = false;
            o.company = args.at(++i).toDouble(&ok);
            if (!ok)
                return QStringLiteral("--company needs a company code (a number)");
        } else if (arg == QLatin1String("--modeless")) {
            o.modal = false;
        } else {
            return QStringLiteral("unknown option or missing value: '%1'").arg(arg);
        }
    }
    if (o.database.isEmpty() == o.settingsFile.isEmpty())
        return QStringLiteral("give either --db FILE or --settings FILE");
    return {};
}

// Unloads the library on every way out. QLibrary gives the system's loader (dlopen,
// LoadLibraryW) and its names (libr14quartos.so, r14quartos.dll) on either system.
struct LibraryHandle
{
    QLibrary library;
    ~LibraryHandle()
    {
        if (library.isLoaded())
            library.unload();
    }
    template <class F>
    F symbol(const char* name)
    {
        QFunctionPointer s = library.resolve(name);
        if (!s)
            throw std::runtime_error(std::string("the library has no export ") + name);
        return reinterpret_cast<F>(s);
    }
};

// The library r14 was built or installed with. In the build and on Windows it lies beside the
// program; an installed r14 finds it in the library folder, by the same way from its own
// folder that the installation took, so an unpacked tree uses its own copy.
QString defaultLibraryPath()
{
    const QString folder = QFile::decodeName(
        r14::os::folderOf(r14::os::modulePath(reinterpret_cast<const void*>(&defaultLibraryPath))));
#ifdef R14_INSTALLED_LIBRARY
    const QString installed = folder + QStringLiteral("/" R14_INSTALLED_LIBRARY);
    if (QFileInfo(installed).isFile())
        return installed;
#endif
    // Without a suffix QLibrary adds the system's own prefix and suffix to the base name.
    return folder + QStringLiteral("/r14quartos");
}

} // namespace

int runWindowCommand(const QStringList& args, std::ostream& out, std::ostream& err)
{
    WindowOptions o;
    if (const QString error = parse(args, o); !error.isEmpty()) {
        err << "r14 window: " << qUtf8Printable(error) << "\n\n" << windowCommandUsage();
        return 2;
    }
    if (o.help) {
        out << "usage: r14 window --db FILE | --settings FILE [options]\n" << windowCommandUsage();
        return 0;
    }

    QByteArray settings;
    if (!o.settingsFile.isEmpty()) {
        try {
            settings = readHostSettingsFile(o.settingsFile);
        } catch (const UsageError& e) {
            err << "r14 window: " << e.what() << "\n";
            return 2;
        }
    } else {
        if (!QFileInfo(o.database).isFile()) {
            err << "r14 window: no database file " << qUtf8Printable(o.database) << "\n";
            return 2;
        }
        QString password;
        try {
            password = resolvePassword(o.credentials, err);
        } catch (const UsageError& e) {
            err << "r14 window: " << e.what() << "\n";
            return 2;
        }
        ConnectedLibrary::applyEmbeddedDefaults();
        settings = ConnectedLibrary::settingsText(o.database, o.credentials.user, password);
    }

    const QString libraryPath = qEnvironmentVariableIsSet("R14_LIBRARY")
        ? qEnvironmentVariable("R14_LIBRARY")
        : defaultLibraryPath();

    // Built with the library's own compiler and runtime, this host catches its C++ exceptions;
    // on Windows it asks for them in place of the structured exception other hosts catch.
    qputenv("R14_HOST_ERRORS", "c++");

    // Declared outside the try: what the library raises lives in the library's code, so the
    // handle may close only after the handler is done with the exception.
    LibraryHandle library;
    library.library.setFileName(libraryPath);
    library.library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.library.load()) {
        err << "r14 window: " << qUtf8Printable(library.library.errorString()) << "\n";
        return 3;
    }
    try {
        const auto dbSync = library.symbol<DBSyncXEFn>("DBSyncXE");
        const auto setEmpresa = library.symbol<SetEmpresaFn>("SetEmpresa");
        const auto exReport = library.symbol<ExFn>("Ex_F_RMapeamentoExpedicaoQuatosV6");
        const auto libExit = library.symbol<LibExitFn>("LibExit");

        try {
            dbSync(0, 0, settings.constData());
            if (o.company)
                setEmpresa(*o.company);
            exReport(0, o.modal ? 1 : 0);
            if (!o.modal) {
                out << "r14 window: the report window stays open until the application quits\n";
                QCoreApplication::exec();
            }
        } catch (...) {
            libExit();
            throw;
        }
        libExit();
    } catch (const std::exception& e) {
        err << "r14 window: " << e.what() << "\n";
        return 3;
    }
    return 0;
}

const char* windowCommandUsage()
{
    return "  window --db FILE [--user U] [--password-file F | --password P] [--company N] [--modeless]\n"
           "  window --settings FILE            the report window through the r14quartos library\n";
}

} // namespace r14::tool
