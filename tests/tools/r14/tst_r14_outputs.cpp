// The output of `r14 pdf`, `r14 csv` and `r14 xlsx` when writing goes wrong: a failed write keeps the
// earlier file byte for byte, removes what it began, says why and exits 3; an output that
// would destroy the database or is not a regular file is refused before anything is written.

#include "r14_cli_fixture.h"

#include "support/xlsx_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <vector>

#include "support/special_files.h"

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace r14::test;

namespace {

// Hidden names count because a temporary file may begin with a dot, and QDir::System is what makes
// a FIFO show up. Sorting by name lets a test compare the result with a fixed list.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TEST_F(R14CliTest, AFailedWriteKeepsTheEarlierFileAndGivesTheSystemsReason)
{
    R14_SKIP_WITHOUT_SHELL();
    addThreeQuarters();
    const QString out = dir.file(QStringLiteral("report.out"));
    const QByteArray earlier = QByteArrayLiteral("the earlier report, which must survive\n");
    // A file-size limit stops the write as a full disk would; bash's ulimit -f counts KiB.
    const QString limited = QStringLiteral("ulimit -f %1; exec \"$@\"");
    const struct
    {
        const char* why;
        QString shell;
        QString command;
        QString message;
    } cases[] = {
        {"pdf past a file-size limit", limited.arg(4), QStringLiteral("pdf"),
         QStringLiteral("r14 pdf: cannot write %1: File too large").arg(out)},
        {"csv past a file-size limit", limited.arg(0), QStringLiteral("csv"),
         QStringLiteral("r14 csv: cannot write %1: File too large").arg(out)},
        {"xlsx past a file-size limit", limited.arg(4), QStringLiteral("xlsx"),
         QStringLiteral("r14 xlsx: cannot write %1: File too large").arg(out)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        writeFileContent(out, earlier);
        const CliRun run = r14InShell(c.shell, reportArgs(c.command, out));
        EXPECT_EQ(run.exitCode, 3) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(c.message)) << qPrintable(run.err);
        EXPECT_EQ(fileContent(out), earlier);
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("report.out")}) << "no temporary file is left";
    }
}

TEST_F(R14CliTest, APdfWithoutAnyFontOnTheSystemFailsWithTheReasonAndKeepsTheEarlierFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "the fonts are found through fontconfig only on Linux";
#endif
    addThreeQuarters();
    const QString out = dir.file(QStringLiteral("report.pdf"));
    const QString noFonts = dir.file(QStringLiteral("fonts.conf"));
    writeFileContent(noFonts, QByteArrayLiteral("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n"));
    const QByteArray earlier = QByteArrayLiteral("the earlier report\n");
    writeFileContent(out, earlier);
    const CliRun run = r14(reportArgs(QStringLiteral("pdf"), out), {{QStringLiteral("FONTCONFIG_FILE"), noFonts}});
    EXPECT_EQ(run.exitCode, 3) << qPrintable(run.err);
    EXPECT_TRUE(run.err.contains(QStringLiteral("no font file was found"))) << qPrintable(run.err);
    EXPECT_EQ(fileContent(out), earlier);
    EXPECT_EQ(entries(dir.path()), (QStringList{QStringLiteral("fonts.conf"), QStringLiteral("report.pdf")}))
        << "no temporary file is left";
}

// Runs "$@" in a mount namespace of its own where /tmp is a tmpfs of R14_SMALL_TMP and the
// folders R14_KEEP and R14_KEEP_TOO and the program's own folder (any of them may be under the
// real /tmp, a build tree too) are still there, with
// R14_FULL_DIR, when set, a tmpfs of R14_FULL_SIZE. The file R14_EARLIER_AT is given the
// text R14_EARLIER before, and afterwards what it holds and what its folder holds are told
// ("kept: ...", "left: ..."), as they go with the namespace.
const QString kSmallTmp = QStringLiteral(R"sh(set -e
program_dir=$(dirname "$1")
exec 3<"$R14_KEEP" 4<"$R14_KEEP_TOO" 5<"$program_dir"
mount --make-rprivate /
mount -t tmpfs -o size="$R14_SMALL_TMP" tmpfs /tmp
mkdir -p "$program_dir"
mount --no-canonicalize --bind /proc/self/fd/5 "$program_dir"
mkdir -p "$R14_KEEP" "$R14_KEEP_TOO"
mount --no-canonicalize --bind /proc/self/fd/3 "$R14_KEEP"
mount --no-canonicalize --bind /proc/self/fd/4 "$R14_KEEP_TOO"
if [ -n "$R14_FULL_DIR" ]; then mount -t tmpfs -o size="$R14_FULL_SIZE" tmpfs "$R14_FULL_DIR"; fi
exec 3<&- 4<&- 5<&-
printf '%s' "$R14_EARLIER" > "$R14_EARLIER_AT"
rc=0
"$@" || rc=$?
printf '\nkept: %s\nleft: %s\n' "$(cat "$R14_EARLIER_AT")" "$(ls -A "$(dirname "$R14_EARLIER_AT")" | tr '\n' ' ')"
exit $rc)sh");

bool canUnshareMounts()
{
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")});
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

// The spreadsheet writer's working files are as large as the sheet: a small /tmp must not
// cut the workbook, and a folder too full for them fails the write with the system's
// reason, in r14's own words, and keeps the earlier file.
TEST_F(R14CliTest, AWorkbookIsWrittenWholeWithASmallTmpOrNotAtAll)
{
    R14_SKIP_WITHOUT_SHELL();
    if (!canUnshareMounts())
        GTEST_SKIP() << "needs a mount namespace of its own (root)";
    r14::test::Piece piece;
    for (int sequence = 1; sequence <= 400; ++sequence) {
        piece.sequence = sequence;
        piece.order = 1 + sequence / 100;
        fixture->addPiece(piece);
    }
    const QString full = dir.file(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkpath(full));
    const QString earlier = QStringLiteral("the earlier workbook");
    const struct
    {
        const char* why;
        QString output;
        QString fullSize; // of the target's folder; empty: the folder has room
        int exitCode;
    } cases[] = {
        {"a 64 KiB /tmp, the target's folder with room", dir.file(QStringLiteral("r.xlsx")), QString(), 0},
        {"the target's folder full too", full + QStringLiteral("/r.xlsx"), QStringLiteral("16k"), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const QList<QPair<QString, QString>> env = {
            {QStringLiteral("R14_SANDBOX"), kSmallTmp},
            {QStringLiteral("R14_SMALL_TMP"), QStringLiteral("64k")},
            {QStringLiteral("R14_KEEP"), dir.path()},
            {QStringLiteral("R14_KEEP_TOO"), QFileInfo(database).absolutePath()},
            {QStringLiteral("R14_FULL_DIR"), c.fullSize.isEmpty() ? QString() : full},
            {QStringLiteral("R14_FULL_SIZE"), c.fullSize},
            {QStringLiteral("R14_EARLIER"), earlier},
            {QStringLiteral("R14_EARLIER_AT"), c.output},
        };
        const CliRun run = r14InShell(QStringLiteral("exec unshare -m bash -c \"$R14_SANDBOX\" sandbox \"$@\""),
                                      reportArgs(QStringLiteral("xlsx"), c.output), env);
        EXPECT_EQ(run.exitCode, c.exitCode) << qPrintable(run.err);
        EXPECT_FALSE(run.err.contains(QLatin1String("[ERROR]"))) << qPrintable(run.err);
        EXPECT_FALSE(run.err.contains(QLatin1String("[WARNING]"))) << qPrintable(run.err);
        if (c.exitCode == 0) {
            const XlsxFile book(c.output);
            const XlsxSheet* sheet = book.sheet(QStringLiteral("Relatório"));
            ASSERT_NE(sheet, nullptr);
            ASSERT_FALSE(sheet->rows.empty());
            EXPECT_EQ(sheet->rows.back().text(0), QStringLiteral("Total Geral"));
            EXPECT_EQ(sheet->rowStartingWith(QStringLiteral("Total Geral"))->cell(2)->number, 400);
        } else {
            EXPECT_TRUE(run.err.contains(QStringLiteral("r14 xlsx: cannot write %1: No space left on device").arg(c.output)))
                << qPrintable(run.err);
            EXPECT_TRUE(run.out.contains(QStringLiteral("\nkept: %1\n").arg(earlier))) << qPrintable(run.out);
            EXPECT_TRUE(run.out.contains(QStringLiteral("\nleft: r.xlsx \n"))) << "no temporary file is left: " << qPrintable(run.out);
        }
    }
}

TEST_F(R14CliTest, AnOutputFolderThatCannotTakeTheFileFailsWithTheSystemsReason)
{
    addThreeQuarters();
    writeFileContent(dir.file(QStringLiteral("plain")), "a file, not a folder\n");
    const struct
    {
        const char* why;
        QString output;
        QString reason;
    } cases[] = {
        {"a missing folder", dir.file(QStringLiteral("missing/report.out")), QStringLiteral("No such file or directory")},
        {"a file in place of the folder", dir.file(QStringLiteral("plain/report.out")), r14::test::notAFolderReason()},
    };
    for (const QString& command : {QStringLiteral("pdf"), QStringLiteral("csv"), QStringLiteral("xlsx")}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(qPrintable(command + QStringLiteral(": ") + QString::fromLatin1(c.why)));
            const CliRun run = r14(reportArgs(command, c.output));
            EXPECT_EQ(run.exitCode, 3) << qPrintable(run.err);
            EXPECT_TRUE(run.err.contains(QStringLiteral("r14 %1: cannot write %2: %3").arg(command, c.output, c.reason)))
                << qPrintable(run.err);
        }
    }
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("plain")});
}

TEST_F(R14CliTest, StandardOutputThatCannotTakeTheOutputFails)
{
    R14_SKIP_WITHOUT_SHELL();
    addThreeQuarters();
    const QStringList filters{QStringLiteral("--db"), database, QStringLiteral("--no-slaughter-filter"),
                              QStringLiteral("--no-loading-filter"), QStringLiteral("--company"), QStringLiteral("1")};
    const struct
    {
        const char* why;
        QString shell;
        QStringList args;
        QString message;
    } cases[] = {
        {"rows to a full device", QStringLiteral("exec \"$@\" > /dev/full"), QStringList{QStringLiteral("csv")} + filters,
         QStringLiteral("r14 csv: cannot write standard output: No space left on device")},
        {"rows past a file-size limit", QStringLiteral("ulimit -f 0; exec \"$@\" > '%1'").arg(dir.file(QStringLiteral("rows.csv"))),
         QStringList{QStringLiteral("csv")} + filters,
         QStringLiteral("r14 csv: cannot write standard output: File too large")},
        {"the summary of a PDF to a full device", QStringLiteral("exec \"$@\" > /dev/full"),
         QStringList{QStringLiteral("pdf"), QStringLiteral("-o"), dir.file(QStringLiteral("r.pdf"))} + filters,
         QStringLiteral("r14: cannot write standard output: No space left on device")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const CliRun run = r14InShell(c.shell, c.args);
        EXPECT_EQ(run.exitCode, 3) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(c.message)) << qPrintable(run.err);
    }
}

TEST_F(R14CliTest, AnOutputThatIsTheDatabaseOrNoRegularFileIsRefusedUntouched)
{
    addThreeQuarters();
    const QByteArray databaseBefore = fileContent(database);
    const QString itself = QStringLiteral("the output file %1 is the database %2 itself");
    const QString notRegular = QStringLiteral("cannot write %1: it is not a regular file");
    struct Case
    {
        const char* why;
        QString output;
        QString message;
    };
    std::vector<Case> cases{
        {"the database file", database, itself.arg(database, database)},
        {"a folder", dir.path(), notRegular.arg(dir.path())},
    };
    QStringList left;
#ifndef Q_OS_WIN // QFile's links are shortcuts on Windows, and hard links take another API
    const QString symbolic = dir.file(QStringLiteral("link.db"));
    ASSERT_TRUE(QFile::link(database, symbolic));
    const QString hard = dir.file(QStringLiteral("hard.db"));
    ASSERT_EQ(::link(QFile::encodeName(database).constData(), QFile::encodeName(hard).constData()), 0);
    cases.push_back({"a symbolic link to it", symbolic, itself.arg(symbolic, database)});
    cases.push_back({"a hard link to it", hard, itself.arg(hard, database)});
    left << QStringLiteral("hard.db") << QStringLiteral("link.db");
#endif
    const QString fifo = dir.file(QStringLiteral("fifo"));
    if (r14::test::makeFifo(fifo)) {
        cases.push_back({"a FIFO", fifo, notRegular.arg(fifo)});
        left.prepend(QStringLiteral("fifo"));
    }
    for (const QString& device : r14::test::deviceFiles())
        cases.push_back({"a device", device, notRegular.arg(device)});
    for (const QString& command : {QStringLiteral("pdf"), QStringLiteral("csv"), QStringLiteral("xlsx")}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(qPrintable(command + QStringLiteral(": ") + QString::fromLatin1(c.why)));
            const CliRun run = r14(reportArgs(command, c.output));
            EXPECT_EQ(run.exitCode, 2) << qPrintable(run.err);
            EXPECT_TRUE(run.err.contains(QStringLiteral("r14 %1: %2").arg(command, c.message))) << qPrintable(run.err);
            EXPECT_EQ(fileContent(database), databaseBefore);
        }
    }
    EXPECT_EQ(entries(dir.path()), left);
}

// Standard output opened on the database (the rows of csv, the summary of pdf and xlsx would
// land in it) is refused like -o naming it.
TEST_F(R14CliTest, StandardOutputThatIsTheDatabaseIsRefusedUntouched)
{
    R14_SKIP_WITHOUT_SHELL();
    addThreeQuarters();
    const QByteArray databaseBefore = fileContent(database);
    const QStringList filters{QStringLiteral("--db"),
                              database,
                              QStringLiteral("--no-slaughter-filter"),
                              QStringLiteral("--no-loading-filter"),
                              QStringLiteral("--company"),
                              QStringLiteral("1")};
    const QString pdf = dir.file(QStringLiteral("r.pdf"));
    const struct
    {
        const char* why;
        QString shell;
        QStringList args;
    } cases[] = {
        {"rows appended to it", QStringLiteral("exec \"$@\" >> '%1'").arg(database),
         QStringList{QStringLiteral("csv")} + filters},
        {"rows written over it", QStringLiteral("exec \"$@\" 1<> '%1'").arg(database),
         QStringList{QStringLiteral("csv")} + filters},
        {"a PDF's summary appended to it", QStringLiteral("exec \"$@\" >> '%1'").arg(database),
         QStringList{QStringLiteral("pdf"), QStringLiteral("-o"), pdf} + filters},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const CliRun run = r14InShell(c.shell, c.args);
        EXPECT_EQ(run.exitCode, 2) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QStringLiteral(": standard output is the database %1 itself").arg(database)))
            << qPrintable(run.err);
        EXPECT_EQ(fileContent(database), databaseBefore);
    }
    EXPECT_FALSE(QFile::exists(pdf));
}

// A file name whose bytes are not text in the locale's encoding, or not UTF-8 (how Qt hands
// names to the system), would become another name: refused, and nothing written anywhere.
TEST_F(R14CliTest, FileNamesThatAreNotUtf8AreRefusedNotWrittenElsewhere)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows names files in UTF-16, so no name is invalid bytes; the case needs bash and a hard link";
#else
    addThreeQuarters();
    // The database under a name of two bytes that are not UTF-8, and under the name they
    // would turn into.
    const QByteArray folder = QFile::encodeName(dir.path());
    ASSERT_TRUE(QFile::copy(database, QFile::decodeName(folder + "/\xef\xbf\xbd.db")));
    ASSERT_EQ(::link(QFile::encodeName(database).constData(), (folder + "/\xff.db").constData()), 0);
    const QStringList before = entries(dir.path());
    const QString filters = QStringLiteral("--no-slaughter-filter --no-loading-filter --company 1");
    const struct
    {
        const char* why;
        QString shell;
        QString message;
    } cases[] = {
        {"an output name",
         QStringLiteral("exec \"$@\" pdf --db '%1' %2 -o \"$(printf '%3/\\377\\376.pdf')\"")
             .arg(database, filters, dir.path()),
         QStringLiteral("r14 pdf: argument 9 is not valid text in the locale's character encoding")},
        {"a database name",
         QStringLiteral("exec \"$@\" csv --db \"$(printf '%1/\\377.db')\" %2 -o '%1/rows.csv'")
             .arg(dir.path(), filters),
         QStringLiteral("r14 csv: argument 3 is not valid text in the locale's character encoding")},
        {"a demo database", QStringLiteral("exec \"$@\" demo-db \"$(printf '%1/\\377\\376.db')\"").arg(dir.path()),
         QStringLiteral("r14: argument 2 is not valid text in the locale's character encoding")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const CliRun run = r14InShell(c.shell, {});
        EXPECT_EQ(run.exitCode, 2) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(c.message)) << qPrintable(run.err);
        EXPECT_EQ(entries(dir.path()), before);
    }
    ::unlink((folder + "/\xff.db").constData()); // a name the scratch folder's clean-up cannot spell
#endif
}

// Out of memory must not leave a broken file either, wherever it strikes: at start-up, while
// laying out or while writing. Under each limit the run either writes a whole new report or
// fails and keeps the earlier one. AddressSanitizer reserves far more address space than any
// of these limits, so its build cannot run this.
TEST_F(R14CliTest, RunningOutOfMemoryKeepsTheEarlierFile)
{
    R14_SKIP_WITHOUT_SHELL();
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot run under ulimit -v";
#endif
    for (int i = 0; i < 50; ++i)
        addThreeQuarters();
    const QString out = dir.file(QStringLiteral("report.pdf"));
    const QByteArray earlier = QByteArrayLiteral("the earlier report\n");
    for (const int megabytes : {150, 250, 350, 450, 600}) {
        SCOPED_TRACE(megabytes);
        writeFileContent(out, earlier);
        const CliRun run = r14InShell(QStringLiteral("ulimit -v %1; exec \"$@\"").arg(megabytes * 1024),
                                      reportArgs(QStringLiteral("pdf"), out));
        if (run.exitCode == 0) {
            EXPECT_TRUE(fileContent(out).startsWith("%PDF-")) << "a whole new report";
        } else {
            EXPECT_EQ(fileContent(out), earlier) << qPrintable(run.err);
        }
        if (run.exitCode == 0 || run.exitCode == 3) {
            EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("report.pdf")}) << qPrintable(run.err);
        }
    }
}

} // namespace
