#pragma once
// The folder of the running program's own file, before (or without) any Qt application
// object: QCoreApplication::applicationDirPath() needs one, and a program that hands the
// application object to a library it loads has none yet.

#include <QString>

namespace r14::os {

// The absolute folder of the program's executable, links resolved; empty when the system
// cannot tell.
QString programFolder();

} // namespace r14::os
