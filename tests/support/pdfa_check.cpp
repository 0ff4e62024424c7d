/*
 * Checks a finished PDF for the marks of PDF/A-2b, partly by searching its raw bytes and partly by
 * reading what pdfinfo and pdffonts print. expectPdfA2b drives the checks and the helpers turn
 * file and tool output into values to compare. Most checks are EXPECTs, so one run reports several
 * faults; an ASSERT stands where later steps need the result.
 */
#include "support/pdfa_check.h"

#include "support/run_tool.h"

#include <QDateTime>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace r14::test {

namespace {

// The XMP properties of a packet, by qualified name: the text of each one's first value.
QMap<QString, QString> xmpProperties(const QString& packet)
{
    QMap<QString, QString> properties;
    QXmlStreamReader xml(packet);
    QString property;
    while (!xml.atEnd()) {
        xml.readNext();
        // Elements of rdf and x do not change the current property, so text in an rdf:li nested
        // under dc:title is filed as dc:title. Later values of the same property are skipped.
        if (xml.isStartElement() && xml.prefix() != QLatin1String("rdf") && xml.prefix() != QLatin1String("x"))
            property = xml.qualifiedName().toString();
        else if (xml.isCharacters() && !xml.isWhitespace() && !property.isEmpty() && !properties.contains(property))
            properties.insert(property, xml.text().toString());
    }
    // A parse error also ends the loop, so it has to be asked for afterwards.
    EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
    return properties;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    // Does not stop on failure: an unreadable file gives empty bytes, and the later checks then
    // fail too.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return file.readAll();
}

} // namespace

QString pdfInfoField(const QString& info, const QString& name)
{
    // The name goes into the pattern unescaped, so it must hold no regex characters. From "Title:
    // Report" the field Title gives "Report"; a missing field gives a null QString.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^%1:\\s+(.*)$").arg(name), QRegularExpression::MultilineOption).match(info);
    return m.hasMatch() ? m.captured(1) : QString();
}

void expectPdfA2b(const QString& path)
{
    SCOPED_TRACE(qPrintable(path));
    const QByteArray bytes = contentOf(path);

    // Latin-1 maps each byte to one character, so the range tests raw bytes. The match takes 15
    // bytes, within the 20 read.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^%PDF-1\\.[0-7]\n%[\\x{80}-\\x{FF}]{4}\n"))
                    .match(QString::fromLatin1(bytes.left(20)))
                    .hasMatch())
        << "the header and its binary comment";
    // The back reference requires both halves of the ID to be equal.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("trailer\n<<[^>]* /ID \\[<([0-9a-f]{32})> <\\1>\\]"))
                    .match(QString::fromLatin1(bytes.right(300)))
                    .hasMatch())
        << bytes.right(300).constData();

    // The output intent and its sRGB profile.
    const QRegularExpressionMatch intent =
        QRegularExpression(
            QStringLiteral(
                "/OutputIntents \\[<< /Type /OutputIntent /S /GTS_PDFA1 [^>]*/DestOutputProfile (\\d+) 0 R >>\\]"))
            .match(QString::fromLatin1(bytes));
    ASSERT_TRUE(intent.hasMatch());
    // The leading newline keeps object 12 from matching inside "112 0 obj".
    const QByteArray profileStart = "\n" + intent.captured(1).toLatin1() + " 0 obj\n<< /N 3 /Length ";
    const qsizetype profileAt = bytes.indexOf(profileStart);
    ASSERT_GE(profileAt, 0);
    // Skips the 7 characters of "stream\n" and takes the 128-byte ICC header. The profile must be
    // stored uncompressed for the fields to be readable here.
    const QByteArray icc = bytes.mid(bytes.indexOf("stream\n", profileAt) + 7, 128);
    EXPECT_EQ(icc.mid(36, 4), QByteArray("acsp")) << "an ICC profile";
    EXPECT_EQ(icc.mid(16, 4), QByteArray("RGB ")) << "of an RGB colour space";

    // The XMP metadata says PDF/A-2b and the same as the document information.
    const QString info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-isodates"), path});
    EXPECT_EQ(pdfInfoField(info, QStringLiteral("Metadata Stream")), QStringLiteral("yes"));
    const QMap<QString, QString> xmp =
        xmpProperties(runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), path}));
    EXPECT_EQ(xmp.value(QStringLiteral("pdfaid:part")), QStringLiteral("2"));
    EXPECT_EQ(xmp.value(QStringLiteral("pdfaid:conformance")), QStringLiteral("B"));
    const struct
    {
        const char* infoField;
        const char* xmpProperty;
    } same[] = {{"Title", "dc:title"},
                {"Subject", "dc:description"},
                {"Author", "dc:creator"},
                {"Creator", "xmp:CreatorTool"},
                {"Producer", "pdf:Producer"}};
    for (const auto& pair : same) {
        SCOPED_TRACE(pair.xmpProperty);
        // Without this, a field missing on both sides would pass as equal.
        EXPECT_FALSE(pdfInfoField(info, QLatin1String(pair.infoField)).isEmpty());
        EXPECT_EQ(xmp.value(QLatin1String(pair.xmpProperty)), pdfInfoField(info, QLatin1String(pair.infoField)));
    }
    // Compared as points in time, so the same moment written with different UTC offsets still
    // matches.
    EXPECT_EQ(QDateTime::fromString(xmp.value(QStringLiteral("xmp:CreateDate")), Qt::ISODate),
              QDateTime::fromString(pdfInfoField(info, QStringLiteral("CreationDate")), Qt::ISODate));

    // Every font embedded; nothing transparent, nothing that blends.
    const QStringList fonts =
        runTool(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    // The two heading lines are already dropped, so an empty list means no fonts.
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& font : fonts) {
        const QStringList columns = font.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 6);
        // Counted from the right because a font type may contain spaces. In "Sans CID TrueType
        // Identity-H yes yes yes 12 0" there are 9 columns, and index 4 is the embedded flag.
        EXPECT_EQ(columns.at(columns.size() - 5), QStringLiteral("yes")) << "embedded: " << qPrintable(font);
    }
    // The trailing space in some names keeps longer names with the same start from matching.
    for (const char* transparency : {"/SMask", "/ExtGState", "/Group", "/CA ", "/ca ", "/BM ", "/Interpolate true"})
        EXPECT_FALSE(bytes.contains(transparency)) << transparency;
}

} // namespace r14::test
