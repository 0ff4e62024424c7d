#pragma once
// Where the system keeps its fonts, for a font database that reads a folder: Qt's offscreen
// platform on Windows reads only the folder QT_QPA_FONTDIR names (else one inside Qt's own
// installation, which holds none), and without a font the report cannot be set.

#include <QString>

namespace r14::os {

// The system's font folder; empty where the system's font configuration finds the fonts
// (fontconfig on POSIX, which the offscreen platform asks there).
QString systemFontFolder();

} // namespace r14::os
