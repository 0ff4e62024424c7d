// What an archive reads of a PDF of `r14 pdf` without opening a page (pdfinfo).

#include "r14_cli_fixture.h"

#include "r14/version.h"
#include "support/build_machine_tool.h"
#include "support/pdfa_check.h"

#include <QDate>
#include <QProcess>

#include <gtest/gtest.h>

using namespace r14::test;

namespace {

// Runs the tool to its end and returns its standard output alone, so a complaint on standard error
// never reaches the caller. The wait is only an EXPECT: when the tool can't start, the test is
// marked failed and goes on with an empty string.
QString runTool(const QString& tool, const QStringList& args)
{
    QProcess process;
    process.start(tool, args);
    EXPECT_TRUE(process.waitForFinished());
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(R14CliTest, PdfTellsItsTitleFiltersUserProgramDateAndLanguage)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    addThreeQuarters();
    const QString out = dir.file(QStringLiteral("report.pdf"));
    const CliRun run = r14({QStringLiteral("pdf"), QStringLiteral("--db"), database, QStringLiteral("--slaughter"),
                            QStringLiteral("01/12/2026"), QStringLiteral("02/12/2026"), QStringLiteral("--no-loading-filter"),
                            QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("-o"), out});
    // An ASSERT, since everything after it reads the file this run should have written.
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);

    // With -isodates the creation date starts as yyyy-MM-dd, the form that Qt::ISODate gives the
    // expected day below.
    const QString info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-isodates"), out});
    EXPECT_EQ(pdfInfoField(info, QStringLiteral("Title")), QStringLiteral("R14 - Mapeamento Expedição Quartos"))
        << qPrintable(info);
    const QString subject = pdfInfoField(info, QStringLiteral("Subject"));
    EXPECT_TRUE(subject.contains(QStringLiteral("01/12/2026")) && subject.contains(QStringLiteral("02/12/2026")))
        << "the slaughter dates of the page header: " << qPrintable(subject);
    // The command line above names no family, and the subject still has to say so.
    EXPECT_TRUE(subject.contains(QStringLiteral("Família: <Todas>"))) << qPrintable(subject);
    EXPECT_EQ(pdfInfoField(info, QStringLiteral("Author")), QStringLiteral("DEMO"));
    EXPECT_EQ(pdfInfoField(info, QStringLiteral("Creator")),
              QStringLiteral("libr14quartos %1").arg(QLatin1String(r14::kVersion)));
    // Compares the day alone; the time after it differs from run to run.
    EXPECT_TRUE(
        pdfInfoField(info, QStringLiteral("CreationDate")).startsWith(QDate::currentDate().toString(Qt::ISODate)))
        << qPrintable(info);
    // The catalog's language, a UTF-16 text string "pt-BR".
    EXPECT_TRUE(fileContent(out).contains("/Lang <FEFF00700074002D00420052>"));
    // The search goes over the file's raw bytes, where a compressed catalog would hide the key.
    // The /Lang match just above needs the same readable bytes, so a miss here does mean that the
    // key is absent.
    EXPECT_FALSE(fileContent(out).contains("/Metadata")) << "XMP only for PDF/A";
}

// What the PDF/A check reads is in support/pdfa_check.h, shared with the preview's "PDF" command.
TEST_F(R14CliTest, PdfaFileHoldsWhatPdfA2bAsksOfItsWriter)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    addThreeQuarters();
    const QString out = dir.file(QStringLiteral("archive.pdf"));
    const CliRun run = r14(reportArgs(QStringLiteral("pdf"), out, {QStringLiteral("--pdfa")}));
    // Stops here on a failed run, with the command's own error text, before the check opens the
    // file.
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    expectPdfA2b(out);
}

} // namespace
