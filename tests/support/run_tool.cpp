/*
 * Runs a program to its end without a shell and returns its output as UTF-8, turning a timeout,
 * crash or nonzero exit into a test failure.
 */
#include "support/run_tool.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace r14::test {

QString runTool(const QString& program, const QStringList& args)
{
    QProcess tool;
    tool.start(program, args);
    // Also false when the program could not be started.
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        ADD_FAILURE() << qPrintable(program) << " failed: " << tool.readAllStandardError().constData();
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

} // namespace r14::test
