// What an archive reads of a PDF of `r14 pdf` without opening a page (pdfinfo).

#include "r14_cli_fixture.h"

#include "r14/version.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace r14::test;

namespace {

QString pdfField(const QString& info, const QString& name)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^%1:\\s+(.*)$").arg(name), QRegularExpression::MultilineOption).match(info);
    return m.hasMatch() ? m.captured(1) : QString();
}

TEST_F(R14CliTest, PdfTellsItsTitleFiltersUserProgramDateAndLanguage)
{
    addThreeQuarters();
    const QString out = dir.file(QStringLiteral("report.pdf"));
    const CliRun run = r14({QStringLiteral("pdf"), QStringLiteral("--db"), database, QStringLiteral("--slaughter"),
                            QStringLiteral("01/12/2026"), QStringLiteral("02/12/2026"), QStringLiteral("--no-loading-filter"),
                            QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("-o"), out});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);

    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {QStringLiteral("-isodates"), out});
    ASSERT_TRUE(pdfinfo.waitForFinished());
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    EXPECT_EQ(pdfField(info, QStringLiteral("Title")), QStringLiteral("R14 - Mapeamento Expedição Quartos")) << qPrintable(info);
    const QString subject = pdfField(info, QStringLiteral("Subject"));
    EXPECT_TRUE(subject.contains(QStringLiteral("01/12/2026")) && subject.contains(QStringLiteral("02/12/2026")))
        << "the slaughter dates of the page header: " << qPrintable(subject);
    EXPECT_TRUE(subject.contains(QStringLiteral("Família: <Todas>"))) << qPrintable(subject);
    EXPECT_EQ(pdfField(info, QStringLiteral("Author")), QStringLiteral("DEMO"));
    EXPECT_EQ(pdfField(info, QStringLiteral("Creator")), QStringLiteral("libr14quartos %1").arg(QLatin1String(r14::kVersion)));
    EXPECT_TRUE(pdfField(info, QStringLiteral("CreationDate")).startsWith(QDate::currentDate().toString(Qt::ISODate)))
        << qPrintable(info);
    // The catalog's language, a UTF-16 text string "pt-BR".
    EXPECT_TRUE(fileContent(out).contains("/Lang <FEFF00700074002D00420052>"));
}

} // namespace
