// `r14 pdf`, `r14 csv` and `r14 xlsx` run as a batch user runs them, on a small embedded host database
// and without a display.

#include "r14_cli_fixture.h"

#include "hostdb/password_hash.h"
#include "support/build_machine_tool.h"
#include "support/latin1_locale.h"
#include "support/run_tool.h"
#include "support/xlsx_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <utility>

using namespace r14::test;

namespace {

// The PESO column changes its source with the chamber column: stock-entry weights while it is
// shown, loaded weights once it is hidden. Running the same three quarters both ways catches a CSV
// that ignores the option.
TEST_F(R14CliTest, CsvHoldsTheReportRowsWithTheWindowsWeightRule)
{
    addThreeQuarters();
    struct Case
    {
        const char* name;
        QStringList extra;
        double weight;
    };
    // The sums are 197.75 and 200.75, far enough apart that a wrong source cannot pass. All the
    // weights are binary fractions, so adding them as doubles brings no rounding.
    const Case cases[] = {
        {"chamber shown: stock-entry weights", {}, 98.25 + 79.5 + 20.0},
        {"chamber hidden: loaded weights", {QStringLiteral("--hide"), QStringLiteral("chamber")}, 100.5 + 80.0 + 20.25},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Both cases write to the same name, so the second run has to replace the first one's
        // file; rows left from the first would add up to 197.75 and fail.
        const QString out = dir.file(QStringLiteral("rows.csv"));
        const CliRun run = r14(reportArgs(QStringLiteral("csv"), out, test.extra));
        ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
        const QList<QStringList> rows = readCsv(out);
        // The heading line and three quarters. It is an ASSERT because the lines below index into
        // the rows.
        ASSERT_EQ(rows.size(), 4);
        ASSERT_EQ(rows[0].size(), 32);
        EXPECT_EQ(rows[0].first(), QStringLiteral("NUMERO_PEDIDO"));
        EXPECT_EQ(rows[0].last(), QStringLiteral("ORDEM"));
        // The column is found by its heading, so the sum does not depend on where PESO stands
        // among the 32.
        const int peso = rows[0].indexOf(QStringLiteral("PESO"));
        double total = 0;
        for (int r = 1; r < rows.size(); ++r)
            total += rows[r][peso].toDouble();
        EXPECT_DOUBLE_EQ(total, test.weight);
    }
}

// The spreadsheet holds the CSV's rows and weights, and reports the PDF's totals.
// A customer's name with a NUL and U+FFFF in it reads the same, whole, in the CSV, the PDF
// and the spreadsheet: each character no output can hold as U+FFFD.
TEST_F(R14CliTest, ATextWithCharactersNoOutputHoldsReadsTheSameEverywhere)
{
    // The PDF's text is read back with pdftotext, so the test is skipped before any work where the
    // build machine's tools are missing.
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    addThreeQuarters();
    // SQLite's char() makes the two characters, so the statement itself holds no NUL. Without a
    // WHERE every customer gets the name, and whichever order comes first will show it.
    fixture->exec(QStringLiteral(R"(UPDATE "QORVA_FIN.CLIENTE" SET RAZAO_SOCIAL = 'CARNE' || char(0) || 'ESCONDIDA' || char(65535))"));
    const QString shown = QStringLiteral("CARNE\uFFFDESCONDIDA\uFFFD");
    const QString csv = dir.file(QStringLiteral("rows.csv"));
    const QString pdf = dir.file(QStringLiteral("report.pdf"));
    const QString xlsx = dir.file(QStringLiteral("report.xlsx"));
    for (const auto& [command, out] : {std::pair{QStringLiteral("csv"), csv}, {QStringLiteral("pdf"), pdf},
                                       {QStringLiteral("xlsx"), xlsx}}) {
        const CliRun run = r14(reportArgs(command, out));
        ASSERT_EQ(run.exitCode, 0) << qPrintable(command) << ": " << qPrintable(run.err);
    }

    // The CSV comes first because its customer field is also the text the spreadsheet's cell is
    // compared with at the end.
    const QList<QStringList> rows = readCsv(csv);
    const int cliente = rows[0].indexOf(QStringLiteral("CLIENTE"));
    ASSERT_GE(cliente, 0);
    // The field ends with " - " and the name. Checking the end catches a name cut at the NUL,
    // which would stop at CARNE.
    EXPECT_TRUE(rows[1][cliente].endsWith(QStringLiteral(" - ") + shown)) << qPrintable(rows[1][cliente]);

    // The "-" makes pdftotext write to standard output, which runTool hands back.
    EXPECT_TRUE(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral(" - ") + shown));

    const XlsxFile book(xlsx);
    const XlsxSheet* sheet = book.sheet(QStringLiteral("Relatório"));
    ASSERT_NE(sheet, nullptr);
    const XlsxRow* order = sheet->rowStartingWith(QStringLiteral("Pedido:"), sheet->frozenRows);
    ASSERT_NE(order, nullptr);
    QStringList texts;
    // The test does not fix which cell of the order's row holds the customer, so the texts of all
    // its cells are gathered. Contains on a string list compares whole entries: a cell with only
    // part of the CSV's field does not count.
    for (const auto& [column, cell] : order->cells)
        texts << cell.text;
    EXPECT_TRUE(texts.contains(rows[1][cliente])) << qPrintable(texts.join(QLatin1Char('|')));
}

TEST_F(R14CliTest, XlsxHoldsTheRowsOfTheCsvAndTheTotalsOfThePdf)
{
    // The three commands run on the same data with the same default options, so any difference
    // between the outputs comes from the output format.
    addThreeQuarters();
    const CliRun csvRun = r14(reportArgs(QStringLiteral("csv"), dir.file(QStringLiteral("rows.csv"))));
    const CliRun pdfRun = r14(reportArgs(QStringLiteral("pdf"), dir.file(QStringLiteral("report.pdf"))));
    const QString out = dir.file(QStringLiteral("report.xlsx"));
    const CliRun run = r14(reportArgs(QStringLiteral("xlsx"), out));
    ASSERT_EQ(csvRun.exitCode, 0) << qPrintable(csvRun.err);
    ASSERT_EQ(pdfRun.exitCode, 0) << qPrintable(pdfRun.err);
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains(QStringLiteral("%1: 3 rows, legend").arg(out))) << qPrintable(run.out);
    // The first line of the PDF run's output is left out, and everything after it must also end
    // the spreadsheet run's output. With no newline at all, indexOf gives -1 and mid(0) keeps the
    // whole text.
    const QString totals = pdfRun.out.mid(pdfRun.out.indexOf(QLatin1Char('\n')) + 1);
    EXPECT_TRUE(run.out.endsWith(totals)) << qPrintable(run.out);

    const QList<QStringList> rows = readCsv(dir.file(QStringLiteral("rows.csv")));
    const int peso = rows[0].indexOf(QStringLiteral("PESO"));
    double csvWeight = 0;
    for (int r = 1; r < rows.size(); ++r)
        csvWeight += rows[r][peso].toDouble();

    const XlsxFile book(out);
    const XlsxSheet* sheet = book.sheet(QStringLiteral("Relatório"));
    ASSERT_NE(sheet, nullptr);
    // The heading's place in the list is used below as the column number of the cells.
    const int weightColumn = int(sheet->headings().indexOf(QStringLiteral("Peso (kg)")));
    ASSERT_GE(weightColumn, 0);
    // The quarters are the rows grouped most deeply in the sheet's outline. The depth is measured,
    // not written down here, so another level of grouping does not break the test.
    int deepest = 0;
    for (const XlsxRow& row : sheet->rows)
        deepest = std::max(deepest, row.outlineLevel);
    int details = 0;
    double weight = 0;
    for (const XlsxRow& row : sheet->rows) {
        // Headings and subtotals lie at shallower levels; adding them in would count the same
        // weight more than once.
        if (row.outlineLevel != deepest)
            continue;
        ++details;
        // A detail row without a weight cell adds 0, which then shows as a difference from the
        // CSV's sum.
        weight += row.cell(weightColumn) ? row.cell(weightColumn)->number : 0;
    }
    // The CSV's heading line is not a quarter, hence one less: 4 lines against 3 detail rows.
    EXPECT_EQ(details, rows.size() - 1);
    EXPECT_DOUBLE_EQ(weight, csvWeight);
    // The grand total is checked separately from the detail rows, since it could be wrong while
    // they are right.
    const XlsxRow* grand = sheet->rowStartingWith(QStringLiteral("Total Geral"));
    ASSERT_NE(grand, nullptr);
    ASSERT_NE(grand->cell(weightColumn), nullptr);
    EXPECT_DOUBLE_EQ(grand->cell(weightColumn)->number, csvWeight);
}

TEST_F(R14CliTest, PdfReportsItsPagesAndTotals)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    addThreeQuarters();
    const QString out = dir.file(QStringLiteral("report.pdf"));
    const CliRun run = r14(reportArgs(QStringLiteral("pdf"), out));
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    // The chamber is shown by default, so these are the stock-entry weights: 98.25 + 79.5 + 20.0 =
    // 197.75, printed with three decimals.
    EXPECT_TRUE(run.out.contains(QStringLiteral("total: 3 quarters, 197.750 kg"))) << qPrintable(run.out);
    EXPECT_FALSE(run.err.contains(QStringLiteral("page"))) << "no progress off a terminal: " << qPrintable(run.err);
    // Qt prints a warning naming this variable when it is unset, as it can be for a batch user;
    // that must not end up in the job's error output.
    EXPECT_FALSE(run.err.contains(QStringLiteral("XDG_RUNTIME_DIR"))) << qPrintable(run.err);

    // The page count the program reports is compared with the one pdfinfo reads from the file. The
    // newline after the number in the second pattern keeps a reported 1 from matching a file of 12
    // pages.
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("(\\d+) pages")).match(run.out);
    ASSERT_TRUE(pages.hasMatch()) << qPrintable(run.out);
    EXPECT_TRUE(runTool(QStringLiteral("pdfinfo"), {out})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages.captured(1)))));
}

// The exit code tells a script what went wrong: 2 for arguments that cannot be used, 1 for a
// report refused with the application's own Portuguese message, 3 for a failed logon. An unknown
// line is a 2 but an unknown family a 1, so the two are checked at different stages.
TEST_F(R14CliTest, BadArgumentsAndRefusedRunsExplainThemselves)
{
    addThreeQuarters();
    const QString out = dir.file(QStringLiteral("x.pdf"));
    struct Case
    {
        const char* name;
        QStringList args;
        int exitCode;
        QString message;
    };
    const Case cases[] = {
        {"unknown option", {QStringLiteral("pdf"), QStringLiteral("--colour")}, 2, QStringLiteral("unknown option '--colour'")},
        {"no database", {QStringLiteral("pdf"), QStringLiteral("-o"), out}, 2, QStringLiteral("--db FILE is required")},
        {"no output file", {QStringLiteral("pdf"), QStringLiteral("--db"), database}, 2, QStringLiteral("-o FILE is required")},
        {"missing database file", {QStringLiteral("csv"), QStringLiteral("--db"), dir.file(QStringLiteral("none.db"))}, 2,
         QStringLiteral("no database file")},
        {"bad sort", reportArgs(QStringLiteral("pdf"), out, {QStringLiteral("--sort"), QStringLiteral("weight")}), 2,
         QStringLiteral("--sort takes sequence or loading-time")},
        {"bad date", reportArgs(QStringLiteral("pdf"), out, {QStringLiteral("--slaughter"), QStringLiteral("31/02/2026"), QStringLiteral("01/03/2026")}), 2,
         QStringLiteral("--slaughter needs two dates")},
        {"unknown line", reportArgs(QStringLiteral("pdf"), out, {QStringLiteral("--line"), QStringLiteral("99")}), 2,
         QStringLiteral("no production line 99")},
        {"window defaults find no data", {QStringLiteral("pdf"), QStringLiteral("--db"), database, QStringLiteral("-o"), out}, 1,
         QStringLiteral("Não foi encontrado dados para a impressão do relatório!")},
        {"unknown family", reportArgs(QStringLiteral("pdf"), out, {QStringLiteral("--family"), QStringLiteral("999")}), 1,
         QStringLiteral("Família de Rendimento não encontrada no Sistema!")},
        {"slaughter dates backwards", reportArgs(QStringLiteral("csv"), out, {QStringLiteral("--slaughter"), QStringLiteral("2026-12-02"), QStringLiteral("2026-12-01")}), 1,
         QStringLiteral("A data final do abate é anterior à data inicial!")},
        {"wrong password", reportArgs(QStringLiteral("csv"), out, {QStringLiteral("--password"), QStringLiteral("nope")}), 3,
         QStringLiteral("ORA-01017")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const CliRun run = r14(test.args);
        EXPECT_EQ(run.exitCode, test.exitCode) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(test.message)) << qPrintable(run.err);
        // The last case gives "nope" as the password; an error text must not repeat it, since job
        // logs are often kept.
        EXPECT_FALSE(run.err.contains(QStringLiteral("nope")));
    }
    // One check after the loop is enough, because every case that names an output file names this
    // one: a single refused run that created it would fail here.
    EXPECT_FALSE(QFile::exists(out));
}

// Run by its name from PATH, r14 knows its folder only as "r14": a deployment file in the
// folder it is run from is not the installer's and is not read.
TEST_F(R14CliTest, ADeploymentFileInTheWorkingFolderIsNotRead)
{
    R14_SKIP_WITHOUT_SHELL();
    addThreeQuarters();
    TempDir elsewhere;
    const QString planted = elsewhere.file(QStringLiteral("r14quartos.conf"));
    // The file asks for another driver than the run's sqlite, so reading it would show as a failed
    // run or as the word mysql in the error output.
    writeFileContent(planted, "driver = mysql\n");
    // Owner-only permissions rule out a loose file mode as the reason the file is left unread.
    ASSERT_TRUE(QFile::setPermissions(planted, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QString out = dir.file(QStringLiteral("rows.csv"));
    // The shell gets the program's path as $1. Cutting its last part off gives the folder to put
    // first in PATH, shift then drops the path, and exec finds r14 by name with the report's
    // arguments left in "$@". The cd comes first, so the planted file is in the working folder
    // when r14 starts.
    const CliRun run = r14InShell(
        QStringLiteral("cd '%1' && PATH=\"${1%/*}:$PATH\" && shift && exec r14 \"$@\"").arg(elsewhere.path()),
        reportArgs(QStringLiteral("csv"), out));
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_FALSE(run.err.contains(QStringLiteral("mysql"))) << qPrintable(run.err);
    EXPECT_EQ(readCsv(out).size(), 4) << "the header and three quarters";
}

// The window command loads the shared library as a host does and reports what it raised.
TEST_F(R14CliTest, WindowThatCannotConnectExitsWithTheReason)
{
    const QStringList args{QStringLiteral("window"), QStringLiteral("--db"), database,
                           QStringLiteral("--password"), QStringLiteral("nope")};
    // The two cases fail at different points: with sqlite the database is opened and refuses the
    // password, with oracle there is no driver to open it with. The caller sees the same exit code
    // for both, and only the message tells them apart.
    const struct { const char* why; QString driver; QString message; } cases[] = {
        {"wrong password", QStringLiteral("sqlite"), QStringLiteral("ORA-01017")},
        {"driver not installed", QStringLiteral("oracle"), QStringLiteral("Cannot connect")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The offscreen platform lets Qt start a window program without a display.
        const CliRun run = r14(args, {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
                                      {QStringLiteral("R14_DRIVER"), c.driver}});
        EXPECT_EQ(run.exitCode, 3) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QStringLiteral("r14 window: ") + c.message)) << qPrintable(run.err);
        EXPECT_FALSE(run.err.contains(QStringLiteral("nope")));
    }
}

// A library that is not there: the host-side loader's reason, and no export is called.
TEST_F(R14CliTest, WindowWithoutTheLibraryNamesTheFileItLookedFor)
{
    // The name has no file extension, and the loader may add one or a prefix. The check below
    // therefore looks for the missing folder, not for the full file name.
    const QString missing = QFileInfo(database).absolutePath() + QStringLiteral("/no-such-folder/r14quartos");
    const CliRun run = r14({QStringLiteral("window"), QStringLiteral("--db"), database,
                            QStringLiteral("--password"), QStringLiteral("nope")},
                           {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
                            {QStringLiteral("R14_LIBRARY"), missing}});
    EXPECT_EQ(run.exitCode, 3) << qPrintable(run.err);
    // The reason has to be the first thing on the error output, with no warning ahead of it.
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("r14 window: "))) << qPrintable(run.err);
    EXPECT_TRUE(run.err.contains(QStringLiteral("no-such-folder"))) << qPrintable(run.err);
}

// A clerk's terminal in pt_BR.ISO-8859-1 hands the program Latin-1 bytes; the password must
// reach the database as the same characters.
TEST_F(R14CliTest, PasswordTypedUnderALatin1LocaleLogsOn)
{
    // Holds the compiled locale, so it has to outlive the process started below.
    TempDir locales;
    if (!makeLatin1Locale(locales.path()))
        GTEST_SKIP() << "localedef or the pt_BR locale sources are missing (Debian package locales)";
    addThreeQuarters();
    // The hash is made from the characters, not from bytes of some encoding, so the logon works
    // only if the argument was decoded properly. In Latin-1 the last two letters are one byte
    // each, 0xE7 and 0xE3, which the shell command below writes in octal as 347 and 343.
    fixture->exec(QStringLiteral("UPDATE \"QORVA.USUARIO\" SET SENHA_HASH = '%1' WHERE NOME = 'DEMO'")
                      .arg(r14::hostdb::hashPassword(QStringLiteral("senhaçã"), 1000)));
    const QString out = dir.file(QStringLiteral("latin1.csv"));

    QProcessEnvironment env = latin1Environment(locales.path());
    // This run does not go through r14(), so the driver and the role's password are set here by
    // hand.
    env.insert(QStringLiteral("R14_DRIVER"), QStringLiteral("sqlite"));
    env.insert(QStringLiteral("R14_ROLE_PASSWORD"), QStringLiteral("R14TESTROLEPASSWORD"));
    // The program's path is the shell's $0 and the report's arguments are "$@". --password is the
    // last of them, so the word printf writes after them becomes its value.
    QProcess process;
    process.setProcessEnvironment(env);
    // QProcess would pass the argument in UTF-8; the shell's printf writes the Latin-1 bytes.
    process.start(QStringLiteral("/bin/sh"),
                  QStringList{QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" \"$(printf 'senha\\347\\343')\""),
                              QStringLiteral(R14_BIN)}
                      + reportArgs(QStringLiteral("csv"), out, {QStringLiteral("--password")}));
    // The exit code means nothing until the process has ended, so a timeout stops the test here.
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    EXPECT_EQ(readCsv(out).size(), 4) << "the header and three quarters";
}

// Under a Latin-1 locale a name typed with an accent reaches the program as Latin-1 bytes,
// which Qt would hand to the system as UTF-8: another file. Such a name is refused.
TEST_F(R14CliTest, ALatin1FileNameIsRefusedNotWrittenInUtf8)
{
    TempDir locales;
    if (!makeLatin1Locale(locales.path()))
        GTEST_SKIP() << "localedef or the pt_BR locale sources are missing (Debian package locales)";
    addThreeQuarters();
    QProcessEnvironment env = latin1Environment(locales.path());
    env.insert(QStringLiteral("R14_DRIVER"), QStringLiteral("sqlite"));
    env.insert(QStringLiteral("R14_ROLE_PASSWORD"), QStringLiteral("R14TESTROLEPASSWORD"));
    QProcess process;
    process.setProcessEnvironment(env);
    // The file name is relative, so a file written by mistake would land in this folder, where the
    // last check looks.
    process.setWorkingDirectory(dir.path());
    // The first seven report arguments are kept and -o is put last, so that the name from printf
    // becomes its value; if reportArgs changes its order, this count has to follow. Octal 363 is
    // the byte 0xF3, ó in Latin-1, and followed by a plain r it is not valid UTF-8.
    process.start(QStringLiteral("/bin/sh"),
                  QStringList{QStringLiteral("-c"),
                              QStringLiteral("exec \"$0\" \"$@\" \"$(printf 'relat\\363rio.csv')\""),
                              QStringLiteral(R14_BIN)}
                      + reportArgs(QStringLiteral("csv"), QStringLiteral("unused.csv")).mid(0, 7)
                      + QStringList{QStringLiteral("-o")});
    ASSERT_TRUE(process.waitForFinished(120000));
    // The same code as for other arguments that cannot be used.
    EXPECT_EQ(process.exitCode(), 2);
    // The message is read as UTF-8 even under the Latin-1 locale, and it shows the name with its
    // accent so that the user can recognise it.
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError())
                    .contains(QStringLiteral("-o: the file name relatório.csv is not UTF-8")));
    // The pattern stops before the accented letter, so it does not depend on how that letter would
    // be spelt on disk.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("relat*")}, QDir::Files), QStringList{})
        << "nothing written under the UTF-8 spelling of the name";
}

} // namespace
