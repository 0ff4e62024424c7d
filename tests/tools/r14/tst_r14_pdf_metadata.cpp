// What an archive reads of a PDF of `r14 pdf` without opening a page (pdfinfo).

#include "r14_cli_fixture.h"

#include "r14/version.h"
#include "support/build_machine_tool.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace r14::test;

namespace {

QString runTool(const QString& tool, const QStringList& args)
{
    QProcess process;
    process.start(tool, args);
    EXPECT_TRUE(process.waitForFinished());
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfField(const QString& info, const QString& name)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^%1:\\s+(.*)$").arg(name), QRegularExpression::MultilineOption).match(info);
    return m.hasMatch() ? m.captured(1) : QString();
}

TEST_F(R14CliTest, PdfTellsItsTitleFiltersUserProgramDateAndLanguage)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    addThreeQuarters();
    const QString out = dir.file(QStringLiteral("report.pdf"));
    const CliRun run = r14({QStringLiteral("pdf"), QStringLiteral("--db"), database, QStringLiteral("--slaughter"),
                            QStringLiteral("01/12/2026"), QStringLiteral("02/12/2026"), QStringLiteral("--no-loading-filter"),
                            QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("-o"), out});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);

    const QString info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-isodates"), out});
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
    EXPECT_FALSE(fileContent(out).contains("/Metadata")) << "XMP only for PDF/A";
}

// The XMP properties of a packet, by qualified name: the text of each one's first value.
QMap<QString, QString> xmpProperties(const QString& packet)
{
    QMap<QString, QString> properties;
    QXmlStreamReader xml(packet);
    QString property;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.prefix() != QLatin1String("rdf") && xml.prefix() != QLatin1String("x"))
            property = xml.qualifiedName().toString();
        else if (xml.isCharacters() && !xml.isWhitespace() && !property.isEmpty() && !properties.contains(property))
            properties.insert(property, xml.text().toString());
    }
    EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
    return properties;
}

// No validator of PDF/A is packaged for Debian: this reads back every requirement of PDF/A-2b
// that the writer has a hand in (the fonts' and the transparency rules hold for every file).
TEST_F(R14CliTest, PdfaFileHoldsWhatPdfA2bAsksOfItsWriter)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    addThreeQuarters();
    const QString out = dir.file(QStringLiteral("archive.pdf"));
    const CliRun run = r14(reportArgs(QStringLiteral("pdf"), out, {QStringLiteral("--pdfa")}));
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    const QByteArray bytes = fileContent(out);

    EXPECT_TRUE(QRegularExpression(QStringLiteral("^%PDF-1\\.[0-7]\n%[\\x{80}-\\x{FF}]{4}\n"))
                    .match(QString::fromLatin1(bytes.left(20))).hasMatch()) << "the header and its binary comment";
    EXPECT_TRUE(QRegularExpression(QStringLiteral("trailer\n<<[^>]* /ID \\[<([0-9a-f]{32})> <\\1>\\]"))
                    .match(QString::fromLatin1(bytes.right(300))).hasMatch()) << bytes.right(300).constData();

    // The output intent and its sRGB profile.
    const QRegularExpressionMatch intent = QRegularExpression(QStringLiteral(
        "/OutputIntents \\[<< /Type /OutputIntent /S /GTS_PDFA1 [^>]*/DestOutputProfile (\\d+) 0 R >>\\]"))
                                               .match(QString::fromLatin1(bytes));
    ASSERT_TRUE(intent.hasMatch());
    const QByteArray profileStart = "\n" + intent.captured(1).toLatin1() + " 0 obj\n<< /N 3 /Length ";
    const qsizetype profileAt = bytes.indexOf(profileStart);
    ASSERT_GE(profileAt, 0);
    const QByteArray icc = bytes.mid(bytes.indexOf("stream\n", profileAt) + 7, 128);
    EXPECT_EQ(icc.mid(36, 4), QByteArray("acsp")) << "an ICC profile";
    EXPECT_EQ(icc.mid(16, 4), QByteArray("RGB ")) << "of an RGB colour space";

    // The XMP metadata says PDF/A-2b and the same as the document information.
    const QString info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-isodates"), out});
    EXPECT_EQ(pdfField(info, QStringLiteral("Metadata Stream")), QStringLiteral("yes"));
    const QMap<QString, QString> xmp = xmpProperties(runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), out}));
    EXPECT_EQ(xmp.value(QStringLiteral("pdfaid:part")), QStringLiteral("2"));
    EXPECT_EQ(xmp.value(QStringLiteral("pdfaid:conformance")), QStringLiteral("B"));
    const struct { const char* infoField; const char* xmpProperty; } same[] = {
        {"Title", "dc:title"}, {"Subject", "dc:description"}, {"Author", "dc:creator"},
        {"Creator", "xmp:CreatorTool"}, {"Producer", "pdf:Producer"}};
    for (const auto& pair : same) {
        SCOPED_TRACE(pair.xmpProperty);
        EXPECT_FALSE(pdfField(info, QLatin1String(pair.infoField)).isEmpty());
        EXPECT_EQ(xmp.value(QLatin1String(pair.xmpProperty)), pdfField(info, QLatin1String(pair.infoField)));
    }
    EXPECT_EQ(QDateTime::fromString(xmp.value(QStringLiteral("xmp:CreateDate")), Qt::ISODate),
              QDateTime::fromString(pdfField(info, QStringLiteral("CreationDate")), Qt::ISODate));

    // Every font embedded; nothing transparent, nothing that blends.
    const QStringList fonts = runTool(QStringLiteral("pdffonts"), {out}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& font : fonts) {
        const QStringList columns = font.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 6);
        EXPECT_EQ(columns.at(columns.size() - 5), QStringLiteral("yes")) << "embedded: " << qPrintable(font);
    }
    for (const char* transparency : {"/SMask", "/ExtGState", "/Group", "/CA ", "/ca ", "/BM ", "/Interpolate true"})
        EXPECT_FALSE(bytes.contains(transparency)) << transparency;
}

} // namespace
