// The CSV as the spreadsheets that open it read it: the plain profile, the one a spreadsheet
// in Portuguese (Brazil) opens with a double click, and texts from the database that a
// spreadsheet would run as formulas.

#include "r14_cli_fixture.h"

#include "csv_writer.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace r14::test;
using r14::tool::CsvProfile;
using r14::tool::csvField;

namespace {

// Runs each row through csvField twice, with the default profile and with the Brazilian one. A
// text beginning with =, +, -, @, tab or carriage return must gain a leading apostrophe and quotes
// in both, while numbers keep their minus sign bare.
TEST(CsvField, TextsThatStartLikeAFormulaAreWrittenAsTextInEveryProfile)
{
    const CsvProfile brazil = CsvProfile::excelBrazil({});
    const struct {
        const char* why;
        // The type held here matters as much as the characters: the double -12.5 stays a number,
        // but the string "-2+3" is treated as a possible formula.
        QVariant value;
        // Both expectations are the whole field as written, outer quotes included and inner quotes
        // doubled. Quoting depends on the profile's separator: "a,b" is quoted here, where the
        // comma separates, and left bare in the other, where the semicolon does.
        QString plain;
        QString excelBr;
    } cases[] = {
        {"equals sign", QStringLiteral("=HYPERLINK(\"http://x\",\"ok\")"),
         QStringLiteral("\"'=HYPERLINK(\"\"http://x\"\",\"\"ok\"\")\""), QStringLiteral("\"'=HYPERLINK(\"\"http://x\"\",\"\"ok\"\")\"")},
        {"plus sign", QStringLiteral("+55 11"), QStringLiteral("\"'+55 11\""), QStringLiteral("\"'+55 11\"")},
        {"minus sign", QStringLiteral("-2+3"), QStringLiteral("\"'-2+3\""), QStringLiteral("\"'-2+3\"")},
        {"at sign", QStringLiteral("@SUM(A1)"), QStringLiteral("\"'@SUM(A1)\""), QStringLiteral("\"'@SUM(A1)\"")},
        {"tab", QStringLiteral("\t=1"), QStringLiteral("\"'\t=1\""), QStringLiteral("\"'\t=1\"")},
        {"carriage return", QStringLiteral("\r=1"), QStringLiteral("\"'\r=1\""), QStringLiteral("\"'\r=1\"")},
        {"a sign later in the text", QStringLiteral("A=1"), QStringLiteral("A=1"), QStringLiteral("A=1")},
        {"a negative number", QVariant(-12.5), QStringLiteral("-12.5"), QStringLiteral("-12,5")},
        {"a negative whole number", QVariant(qlonglong(-3)), QStringLiteral("-3"), QStringLiteral("-3")},
        {"a whole double", QVariant(98.0), QStringLiteral("98"), QStringLiteral("98")},
        {"the other profile's separator", QStringLiteral("a;b,c"), QStringLiteral("\"a;b,c\""), QStringLiteral("\"a;b,c\"")},
        {"a comma", QStringLiteral("a,b"), QStringLiteral("\"a,b\""), QStringLiteral("a,b")},
        {"a date", QVariant(QDate(2026, 12, 1)), QStringLiteral("2026-12-01"), QStringLiteral("01/12/2026")},
        {"a date-time", QVariant(QDateTime(QDate(2026, 12, 10), QTime(9, 5, 7))), QStringLiteral("2026-12-10 09:05:07"),
         QStringLiteral("10/12/2026 09:05:07")},
        {"null", QVariant(), QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(csvField(c.value), c.plain);
        EXPECT_EQ(csvField(c.value, brazil), c.excelBr);
    }
}

TEST_F(R14CliTest, ExcelBrazilCsvHasItsSeparatorMarkCommasAndPrintedHeadingsAndNoLiveFormula)
{
    addThreeQuarters();
    // Without a WHERE clause every product gets the formula, so each of the three rows carries it.
    // Its semicolon is also the Brazilian separator, so an unquoted field would split in two.
    fixture->exec(QStringLiteral("UPDATE \"QORVA_VEN.PRODUTO\" SET DESCRICAO = '=HYPERLINK(\"http://x\";\"Clique\")'"));
    const QString plain = dir.file(QStringLiteral("plain.csv"));
    const QString brazil = dir.file(QStringLiteral("excel-br.csv"));
    const CliRun plainRun = r14(reportArgs(QStringLiteral("csv"), plain));
    const CliRun brazilRun = r14(reportArgs(QStringLiteral("csv"), brazil, {QStringLiteral("--csv-profile"), QStringLiteral("excel-br")}));
    ASSERT_EQ(plainRun.exitCode, 0) << qPrintable(plainRun.err);
    ASSERT_EQ(brazilRun.exitCode, 0) << qPrintable(brazilRun.err);

    const QByteArray plainBytes = fileContent(plain);
    const QByteArray brazilBytes = fileContent(brazil);
    EXPECT_TRUE(plainBytes.startsWith("NUMERO_PEDIDO,"));
    // Asserted, not just expected, because the next line drops these three bytes unconditionally.
    ASSERT_TRUE(brazilBytes.startsWith("\xEF\xBB\xBF")) << "the UTF-8 mark";
    // Rows end in CRLF, and skipping empty parts drops the piece after the last one. That leaves
    // four lines: the headings and three quarters.
    const QStringList lines = QString::fromUtf8(brazilBytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    // A plain split is enough as long as no heading contains a semicolon, which would raise the
    // count checked below.
    const QStringList headings = lines[0].split(QLatin1Char(';'));
    EXPECT_EQ(headings.size(), 32);
    EXPECT_TRUE(headings.contains(QStringLiteral("Peso (kg)"))) << qPrintable(lines[0]);
    EXPECT_TRUE(headings.contains(QStringLiteral("ORDEM"))) << "a column the report does not print keeps its name";

    for (const QByteArray& bytes : {plainBytes, brazilBytes}) {
        const QString text = QString::fromUtf8(bytes);
        EXPECT_EQ(text.count(QStringLiteral("\"'=HYPERLINK(\"\"http://x\"\";\"\"Clique\"\")\"")), 3) << qPrintable(text);
        // An equals sign opening the text or directly following either separator would be a live
        // formula. The escaped ones follow an apostrophe and do not match.
        EXPECT_FALSE(QRegularExpression(QStringLiteral("(^|[,;])=")).match(text).hasMatch());
    }
    // The weighed quarter may be on any row, so the joined lines are searched too. The semicolons
    // on both sides show that 98,25 is one whole unquoted field.
    EXPECT_TRUE(lines[1].contains(QStringLiteral(";98,25;")) || lines.join(QLatin1Char('\n')).contains(QStringLiteral(";98,25;")))
        << "the stock-entry weight with a decimal comma: " << qPrintable(lines.join(QLatin1Char('\n')));
    EXPECT_TRUE(QString::fromUtf8(plainBytes).contains(QStringLiteral(",98.25,")));
}

} // namespace
