/*
 * Checks how DailyLog names its files, lays out each line and reacts to a folder or file it cannot
 * use. The fixture supplies a temporary folder and a clock the tests can move, and log() builds a
 * new DailyLog for every call, so what carries over between writes is on disk. The encoding test
 * starts this program again as a child process under another locale.
 */
#include "session/daily_log.h"
#include "session/library_error.h"
#include "support/latin1_locale.h"
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using r14::session::DailyLog;

namespace {

// An unreadable file gives a marker text, so a comparison fails visibly and cannot pass as an
// empty file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class DailyLogTest : public ::testing::Test
{
protected:
    QString folder() const { return dir.file("bin/LogPDV"); }
    DailyLog log() { return DailyLog(folder(), [this] { return now; }); }

    r14::test::TempDir dir;
    // Day 13 cannot be taken for a month, and the one-digit hour, minute and second show the zero
    // padding. The file names carry this date as 261213, year first.
    QDateTime now{QDate(2026, 12, 13), QTime(9, 5, 7)};
};

TEST_F(DailyLogTest, ChoosesTheLineByInicioThenFimCaseSensitively)
{
    // INICIO wins over FIM: "FIM e INICIO" holds both, yet ends in one line break. Either word
    // drops the time stamp, FIM alone adds a blank line, and lower or mixed case counts as
    // ordinary text.
    const struct { const char* msg; const char* line; } cases[] = {
        {"INICIO da carga", "INICIO da carga\r\n"},
        {"carga FIM", "carga FIM\r\n\r\n"},
        {"FIM e INICIO", "FIM e INICIO\r\n"},
        {"fim em minúsculas", "13/12/2026 09:05:07 - fim em minúsculas\r\n"},
        {"Fim misto", "13/12/2026 09:05:07 - Fim misto\r\n"},
        {"", "13/12/2026 09:05:07 - \r\n"},
    };
    for (const auto& c : cases) {
        // Writes append, so without the removal each case would also read the lines of the cases
        // before it.
        QFile::remove(log().filePath(QString()));
        log().write(QString::fromUtf8(c.msg), QString());
        EXPECT_EQ(readAll(dir.file("bin/LogPDV/Notificacoes_261213.txt")),
                  QString::fromUtf8(c.line).toLocal8Bit()) << c.msg;
    }
}

TEST_F(DailyLogTest, AppendsInCallOrderAndStartsANewFileEachDay)
{
    log().write("um", "Carga_");
    log().write("dois", "Carga_");
    EXPECT_EQ(readAll(dir.file("bin/LogPDV/Carga_261213.txt")),
              "13/12/2026 09:05:07 - um\r\n13/12/2026 09:05:07 - dois\r\n");
    now = now.addDays(1);
    log().write("tres", "Carga_");
    EXPECT_EQ(readAll(dir.file("bin/LogPDV/Carga_261214.txt")), "14/12/2026 09:05:07 - tres\r\n");
}

TEST_F(DailyLogTest, AFolderThatCannotBeCreatedWritesNothingSilently)
{
    // A file where the parent folder should be: no folder can be made under it, even as root.
    QFile blocker(dir.file("bin"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_NO_THROW(log().write("perdido", QString()));
    EXPECT_FALSE(QFile::exists(folder()));
}

TEST_F(DailyLogTest, AFileThatCannotBeOpenedRaises)
{
    // A folder in the file's place cannot be opened for appending.
    ASSERT_TRUE(QDir().mkpath(dir.file("bin/LogPDV/Notificacoes_261213.txt")));
    EXPECT_THROW(log().write("x", QString()), r14::session::LibraryError);
}

// The log is written in the locale's 8-bit encoding. The check runs in a child process of this
// program under pt_BR.ISO-8859-1 (R14_LATIN1_CHILD set), so this process's locale stays put.
TEST_F(DailyLogTest, WritesTheLocaleEncoding)
{
    // The parent takes this branch, runs only this test in the child and returns. The variable
    // makes the child skip the branch, which also keeps it from starting a child of its own.
    if (!qEnvironmentVariableIsSet("R14_LATIN1_CHILD")) {
        if (!r14::test::makeLatin1Locale(dir.path()))
            GTEST_SKIP() << "localedef or the pt_BR locale sources are missing (Debian package locales)";
        QProcessEnvironment env = r14::test::latin1Environment(dir.path());
        env.insert(QStringLiteral("R14_LATIN1_CHILD"), QStringLiteral("1"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=DailyLogTest.WritesTheLocaleEncoding")});
        ASSERT_TRUE(child.waitForFinished(120000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().constData();
        return;
    }
    log().write(QStringLiteral("Expedição concluída"), QString());
    // Each accented letter must be one byte: e7, e3 and ed. The literal is split after \xed
    // because the following d would otherwise be read as another hex digit.
    EXPECT_EQ(readAll(dir.file("bin/LogPDV/Notificacoes_261213.txt")),
              QByteArray("13/12/2026 09:05:07 - Expedi\xe7\xe3o conclu\xed""da\r\n"));
}

} // namespace
