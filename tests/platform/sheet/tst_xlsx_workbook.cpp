// The workbook writer on its own, read back from the file: texts a database may hold reach
// their cells whole in valid XML, and a cell that fails on the writer thread fails the workbook.

#include "support/temp_dir.h"
#include "support/xlsx_reader.h"

#include "platform/files/file_error.h"
#include "platform/sheet/xlsx_workbook.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace r14::test;

namespace {

// Texts reach their cells whole and the file stays valid XML, whatever a database text holds.
TEST(XlsxWorkbookTest, EveryTextIsWrittenWholeAndValidAndReadsAsWritten)
{
    const QChar replacement(QChar::ReplacementCharacter);
    const struct
    {
        const char* why;
        QString text;
        QString shown;
    } cases[] = {
        {"a NUL inside", QStringLiteral("CARNE") + QChar(0) + QStringLiteral("ESCONDIDA"),
         QStringLiteral("CARNE") + replacement + QStringLiteral("ESCONDIDA")},
        {"U+FFFE and U+FFFF", QStringLiteral("A") + QChar(0xFFFE) + QChar(0xFFFF) + QStringLiteral("B"),
         QStringLiteral("A") + replacement + replacement + QStringLiteral("B")},
        {"control characters", QStringLiteral("x\x01y\x1Fz"), QStringLiteral("x") + replacement + QStringLiteral("y") + replacement + QStringLiteral("z")},
        {"a surrogate without its pair", QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"),
         QStringLiteral("a") + replacement + QStringLiteral("b")},
        {"a literal escape", QStringLiteral("lote _x0041_ e _x00e9_"), QStringLiteral("lote _x0041_ e _x00e9_")},
        {"escapes sharing an underscore", QStringLiteral("_x0041_x0042_"), QStringLiteral("_x0041_x0042_")},
        {"what XML carries", QStringLiteral("tab\tline\nçã 🐂"), QStringLiteral("tab\tline\nçã 🐂")},
    };
    TempDir dir;
    const QString path = dir.file(QStringLiteral("t.xlsx"));
    {
        r14::sheet::XlsxWorkbook book(path);
        r14::sheet::XlsxSheet& sheet = book.addSheet(QStringLiteral("S"));
        for (const auto& c : cases) {
            sheet.beginRow();
            sheet.text(0, c.text);
        }
        book.commit();
    }
    const XlsxFile read(path); // fails the test on XML that does not parse
    const XlsxSheet* sheet = read.sheet(QStringLiteral("S"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->rows.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].why);
        EXPECT_EQ(sheet->rows[i].text(0), cases[i].shown);
    }
}

// The library's calls run on the workbook's writer thread: one that fails still fails the
// workbook, from a later call or from commit(), and the earlier file stays as it was.
TEST(XlsxWorkbookTest, AFailedCellOnTheWriterThreadFailsTheWorkbookAndKeepsTheEarlierFile)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("r.xlsx"));
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    for (const int rowsAfter : {0, 100000}) {
        SCOPED_TRACE(rowsAfter);
        try {
            r14::sheet::XlsxWorkbook book(path);
            r14::sheet::XlsxSheet& sheet = book.addSheet(QStringLiteral("S"));
            sheet.beginRow();
            sheet.number(0, 1);
            sheet.number(20000, 1); // past the last column a sheet has
            for (int r = 0; r < rowsAfter; ++r) {
                sheet.beginRow();
                sheet.number(0, r);
            }
            book.commit();
            ADD_FAILURE() << "committed";
        } catch (const r14::files::FileError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("cannot write %1: ").arg(path))) << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith(QStringLiteral("(number cell)"))) << e.message().toStdString();
        }
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("r.xlsx")});
    }
}

} // namespace
