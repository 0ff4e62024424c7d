#pragma once
// The build machine's own programs that the tests read outputs back with (poppler's tools,
// unzip). A test of the Windows build runs under Wine, where they are Unix programs: Wine
// starts them by their Unix path only, and they know files by their Unix names.

#include <QString>
#include <QStringList>

namespace r14::test {

// How to start `name` (e.g. "pdftotext"): the name itself, or under Wine its Unix path.
QString buildMachineProgram(const QString& name);

// `args` with every absolute path of this system turned into the name the tool knows it by.
QStringList buildMachineArguments(const QStringList& args);

} // namespace r14::test
