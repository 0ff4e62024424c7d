// The version as IT reads it: from the program, off the library's file, and on every command's
// help, all from the one number of the build.

#include "r14_cli_fixture.h"

#include "r14/version.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Both --version and --help count as successful runs: exit code 0 and the text on standard output.
// For help, standard error must also stay empty.
TEST_F(R14CliTest, VersionAndEveryCommandsHelpExitWithoutFault)
{
    const QString version = QString::fromLatin1(r14::kVersion);
    const CliRun run = r14({QStringLiteral("--version")});
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_EQ(run.out, QStringLiteral("r14 (libr14quartos) %1\n").arg(version));

    for (const char* command : {"pdf", "csv", "xlsx", "window", "demo-db"}) {
        // Names the command in the message of a failure inside the loop, which would otherwise not
        // tell which of them failed.
        SCOPED_TRACE(command);
        const CliRun help = r14({QString::fromLatin1(command), QStringLiteral("--help")});
        EXPECT_EQ(help.exitCode, 0) << qPrintable(help.err);
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: r14 ") + QString::fromLatin1(command))) << qPrintable(help.out);
        EXPECT_EQ(help.err, QString());
    }
}

TEST(LibraryFile, CarriesTheBuildsVersionInItsNameAndSoname)
{
#ifdef Q_OS_WIN
    // The macro returns from the test, so the ELF checks below don't run on Windows.
    GTEST_SKIP() << "a DLL has no SONAME nor versioned name; hosts load r14quartos.dll";
#endif
    const QString version = QString::fromLatin1(r14::kVersion);
    const QString library = QStringLiteral(R14_SO_PATH);
    EXPECT_TRUE(library.endsWith(QStringLiteral("/libr14quartos.so.") + version)) << qPrintable(library);
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), library});
    ASSERT_TRUE(readelf.waitForFinished());
    const QString dynamic = QString::fromUtf8(readelf.readAllStandardOutput());
    // The file name carries the whole version but the SONAME only its first part: section(., 0, 0)
    // turns 2.5.1 into 2, which expects libr14quartos.so.2. The run of spaces is readelf's own
    // column padding and has to match exactly.
    EXPECT_TRUE(dynamic.contains(QStringLiteral("(SONAME)             Library soname: [libr14quartos.so.%1]")
                                     .arg(version.section(QLatin1Char('.'), 0, 0))))
        << qPrintable(dynamic);
    // The name hosts open stays a link to it.
    EXPECT_EQ(QFileInfo(QFileInfo(library).path() + QStringLiteral("/libr14quartos.so")).canonicalFilePath(),
              QFileInfo(library).canonicalFilePath());
}

} // namespace
