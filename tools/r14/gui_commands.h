#pragma once
// The r14 commands that need Qt's GUI application object: `pdf`, `csv` (rendered on Qt's
// offscreen platform unless QT_QPA_PLATFORM names another, so they run without a display)
// and `window` (which lets the loaded library make the application object, as a host's
// process would have it).

#include <optional>

namespace r14::tool {

// Runs the command named by argv[1] when it is one of these; nothing otherwise.
std::optional<int> runGuiCommand(int& argc, char** argv);

const char* guiCommandsUsage();

} // namespace r14::tool
