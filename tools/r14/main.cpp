// r14: the library's command-line program. Subcommands are dispatched by their first word.
#include "command_line.h"
#include "credentials.h"
#include "demo_db_command.h"
#include "gui_commands.h"
#include "runtime_dir.h"

#include "platform/db/sqlite_glue.h"
#include "platform/files/file_error.h"
#include "platform/os/core_dumps.h"
#include "platform/os/file_size_limit.h"
#include "platform/os/interrupt_cleanup.h"
#include "platform/os/regex_jit.h"
#include "platform/os/stderr_capture.h"
#include "r14/version.h"

#include <QCoreApplication>
#include <QStringList>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <iostream>

namespace {

void printUsage(std::ostream& out)
{
    out << "usage: r14 <command> [arguments]   (r14 --version; r14 <command> --help)\n\ncommands:\n"
        << r14::tool::demoDbUsage() << r14::tool::guiCommandsUsage();
}

// Messages are written as UTF-8 everywhere (qUtf8Printable): on Windows the 8-bit encoding
// is the ANSI code page, which loses the letters its page lacks and which a script reading a
// pipe cannot tell from UTF-8.

// Standard output is checked like any output file: a report that went nowhere (a full disk,
// a file-size limit, /dev/full) is a failure, exit code 3.
int withStandardOutputChecked(int exitCode)
{
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    if (flushed && !std::ferror(stdout))
        return exitCode;
    std::cerr << "r14: cannot write standard output";
    if (!flushed && errno != 0)
        std::cerr << ": " << qUtf8Printable(r14::files::systemReason(errno));
    std::cerr << "\n";
    return exitCode == 0 ? 3 : exitCode;
}

int runCommand(int argc, char** argv)
{
    // Arguments and settings texts are in the locale's encoding; Qt would choose the locale
    // only once an application object exists, which is after the arguments are read.
    std::setlocale(LC_ALL, "");
    const r14::tool::PrivateRuntimeDir runtimeDir;
    // pdf, csv, xlsx and window need the GUI application object, made their own way.
    if (const std::optional<int> exitCode = r14::tool::runGuiCommand(argc, argv))
        return *exitCode;
    QCoreApplication app(argc, argv);
    QStringList args;
    try {
        args = r14::tool::decodedArguments(argc, argv, 1);
    } catch (const r14::tool::UsageError& e) {
        std::cerr << "r14: " << e.what() << "\n";
        return 2;
    }
    if (args.isEmpty()) {
        printUsage(std::cerr);
        return 2;
    }
    const QString command = args.takeFirst();
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        printUsage(std::cout);
        return 0;
    }
    if (command == QLatin1String("--version")) {
        std::cout << "r14 (libr14quartos) " << r14::kVersion << "\n";
        return 0;
    }
    if (command == QLatin1String("demo-db"))
        return r14::tool::runDemoDbCommand(args, std::cout, std::cerr);
    std::cerr << "r14: unknown command '" << qUtf8Printable(command) << "'\n";
    printUsage(std::cerr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Before any regular expression: where the JIT's thread clean-up is unsafe, it stays off.
    r14::os::disableUnsafeRegexJit();
    // Past a file-size limit (ulimit -f) the kernel would kill the program without a word;
    // instead the write fails with "File too large" and the output file is left as it was.
    r14::os::failWritesPastFileSizeLimit();
    // This process is ours: SQLite may be set up for the reports' two sessions.
    r14::db::prepareSqliteLibrary();
    // An interrupted command removes the output it began and gives the terminal its mode back.
    r14::os::installInterruptCleanup();
    // Passwords are held from the first command line read to the end (Qt SQL keeps the logon
    // password for its reconnects): no core file may carry them.
    r14::os::refuseCoreDumps();
    // Standard error is this program's own: the spreadsheet library's raw diagnostics are
    // held back and told in r14's words instead.
    r14::os::StderrCapture::allowInThisProcess();
    return withStandardOutputChecked(runCommand(argc, argv));
}
