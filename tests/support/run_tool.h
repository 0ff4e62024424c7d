#pragma once
// Runs a command-line tool the tests read results with (pdftotext, pdfinfo, pdfimages).

#include <QString>
#include <QStringList>

namespace r14::test {

// The tool's standard output; an empty text and a test failure naming the tool and its
// error output when it does not run to a zero exit within a minute.
QString runTool(const QString& program, const QStringList& args);

} // namespace r14::test
