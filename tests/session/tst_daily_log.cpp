#include "session/daily_log.h"
#include "session/library_error.h"
#include "support/temp_dir.h"

#include <QFile>

#include <gtest/gtest.h>

using r14::session::DailyLog;

namespace {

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
    QDateTime now{QDate(2026, 12, 13), QTime(9, 5, 7)};
};

TEST_F(DailyLogTest, ChoosesTheLineByInicioThenFimCaseSensitively)
{
    const struct { const char* msg; const char* line; } cases[] = {
        {"INICIO da carga", "INICIO da carga\r\n"},
        {"carga FIM", "carga FIM\r\n\r\n"},
        {"FIM e INICIO", "FIM e INICIO\r\n"},
        {"fim em minúsculas", "13/12/2026 09:05:07 - fim em minúsculas\r\n"},
        {"Fim misto", "13/12/2026 09:05:07 - Fim misto\r\n"},
        {"", "13/12/2026 09:05:07 - \r\n"},
    };
    for (const auto& c : cases) {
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

} // namespace
