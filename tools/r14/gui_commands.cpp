#include "gui_commands.h"

#include "command_line.h"
#include "credentials.h"
#include "report_command.h"
#include "window_command.h"

#include "platform/os/font_folder.h"

#include <QApplication>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstring>
#include <iostream>
#include <string>

namespace r14::tool {

std::optional<int> runGuiCommand(int& argc, char** argv)
{
    if (argc < 2)
        return std::nullopt;
    const char* command = argv[1];
    const bool report = reportFormatNamed(command).has_value();
    if (!report && std::strcmp(command, "window") != 0)
        return std::nullopt;
    QStringList args;
    try {
        args = decodedArguments(argc, argv, 2);
    } catch (const UsageError& e) {
        std::cerr << "r14 " << command << ": " << e.what() << "\n";
        return 2;
    }
    if (const std::optional<ReportFormat> format = reportFormatNamed(command)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // The offscreen platform on Windows finds no font of the system's by itself.
        if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
            if (const QString fonts = r14::os::systemFontFolder(); !fonts.isEmpty())
                qputenv("QT_QPA_FONTDIR", QFile::encodeName(fonts));
        // No Qt translations here: the batch commands show no standard dialog, and the system's
        // reasons they quote stay in the language of their own messages.
        QApplication app(argc, argv);
        return runReportCommand(*format, args, std::cout, std::cerr);
    }
    return runWindowCommand(args, std::cout, std::cerr);
}

const char* guiCommandsUsage()
{
    static const std::string usage = std::string(reportCommandsUsage()) + windowCommandUsage();
    return usage.c_str();
}

} // namespace r14::tool
