#include "gui_commands.h"

#include "report_command.h"
#include "window_command.h"

#include "session/locale_encoding.h"

#include <QApplication>
#include <QString>
#include <QStringList>

#include <cstring>
#include <iostream>
#include <string>

namespace r14::tool {

namespace {

QStringList argumentsAfterCommand(int argc, char** argv)
{
    QStringList args;
    for (int i = 2; i < argc; ++i)
        args << r14::session::fromLocaleEncoding(argv[i]);
    return args;
}

} // namespace

std::optional<int> runGuiCommand(int& argc, char** argv)
{
    if (argc < 2)
        return std::nullopt;
    const char* command = argv[1];
    if (const std::optional<ReportFormat> format = reportFormatNamed(command)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // No Qt translations here: the batch commands show no standard dialog, and the system's
        // reasons they quote stay in the language of their own messages.
        QApplication app(argc, argv);
        return runReportCommand(*format, argumentsAfterCommand(argc, argv), std::cout, std::cerr);
    }
    if (std::strcmp(command, "window") == 0)
        return runWindowCommand(argumentsAfterCommand(argc, argv), std::cout, std::cerr);
    return std::nullopt;
}

const char* guiCommandsUsage()
{
    static const std::string usage = std::string(reportCommandsUsage()) + windowCommandUsage();
    return usage.c_str();
}

} // namespace r14::tool
