// The system's part of writing a file whole or not at all, on either system: the new file's
// bytes land as written, the earlier file survives a replacement that fails, and two names are
// one file only when they are.
#include "platform/os/descriptor_io.h"
#include "platform/os/file_identity.h"
#include "platform/os/file_replacement.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using r14::os::FileKind;

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Writes `bytes` to a new temporary file beside `target` and puts it in the target's place.
void replaceWith(const QString& temporary, const QString& target, const QByteArray& bytes)
{
    int error = -1;
    const int fd = r14::os::createNewFile(temporary, QFile::exists(target) ? target : QString(), error);
    ASSERT_GE(fd, 0) << error;
    ASSERT_EQ(r14::os::writeToDescriptor(fd, bytes.constData(), bytes.size()), bytes.size());
    ASSERT_TRUE(r14::os::syncToDisk(fd, error)) << error;
    ASSERT_TRUE(r14::os::closeFile(fd, error)) << error;
    ASSERT_TRUE(r14::os::replaceFile(temporary, target, error)) << error;
}

TEST(FileReplacement, ReplacesTheTargetAgainAndAgainWithTheBytesAsWritten)
{
    r14::test::TempDir dir;
    const QString target = dir.file(QStringLiteral("report.csv"));
    const QString temporary = dir.file(QStringLiteral(".report.tmp"));
    // Line ends and a Ctrl-Z, which a text mode would change; a new target first, then the
    // same name replaced twice: each new version must leave the next one free to replace it.
    const QByteArray bytes = QByteArrayLiteral("a;b\r\nc\n\x1a");
    for (const QByteArray& version : {bytes, bytes + "2", bytes + "3"}) {
        replaceWith(temporary, target, version);
        EXPECT_EQ(contentOf(target), version);
        EXPECT_FALSE(QFile::exists(temporary));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.csv"});
}

TEST(FileReplacement, AFailedReplacementOrCreationLeavesTheEarlierFileAsItWas)
{
    r14::test::TempDir dir;
    const QString target = dir.file(QStringLiteral("report.pdf"));
    writeFile(target, "earlier");
    int error = 0;
    EXPECT_FALSE(r14::os::replaceFile(dir.file(QStringLiteral("never-written.tmp")), target, error));
    EXPECT_NE(error, 0);
    EXPECT_EQ(contentOf(target), "earlier");

    // A temporary name that is taken is not opened: the writer picks another.
    EXPECT_EQ(r14::os::createNewFile(target, QString(), error), -1);
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(contentOf(target), "earlier");
}

TEST(FileReplacement, KindsOfWhatANameLeadsTo)
{
    r14::test::TempDir dir;
    const QString file = dir.file(QStringLiteral("file"));
    writeFile(file, "x");
    EXPECT_EQ(r14::os::fileKindOf(file), FileKind::Regular);
    EXPECT_EQ(r14::os::fileKindOf(dir.path()), FileKind::Other);
    EXPECT_EQ(r14::os::fileKindOf(dir.file(QStringLiteral("missing"))), FileKind::Missing);
    EXPECT_EQ(r14::os::fileKindOf(dir.file(QStringLiteral("missing/below"))), FileKind::Missing);
}

TEST(FileIdentity, TwoNamesAreOneFileOnlyWhenTheyAre)
{
    r14::test::TempDir dir;
    const QString target = dir.file(QStringLiteral("demo.db"));
    const QString twin = dir.file(QStringLiteral("twin.db"));
    writeFile(target, "same bytes");
    writeFile(twin, "same bytes");
    EXPECT_TRUE(r14::os::isSameFile(target, target));
    EXPECT_TRUE(r14::os::isSameFile(dir.path() + QStringLiteral("/./demo.db"), target));
    EXPECT_FALSE(r14::os::isSameFile(twin, target)) << "same content, another file";
    EXPECT_FALSE(r14::os::isSameFile(dir.file(QStringLiteral("missing.db")), target));
    // Standard output of a test is not a file of a fresh folder.
    EXPECT_FALSE(r14::os::standardOutputIs(target));
}

} // namespace
