// Output files written beside their target and renamed over it: what an earlier file keeps
// when writing fails, and which targets are refused.
#include "platform/files/descriptor_writer.h"
#include "platform/files/file_error.h"
#include "platform/files/replacing_file.h"
#include "support/special_files.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using r14::files::DescriptorWriter;
using r14::files::FileError;
using r14::files::ReplacingFile;

namespace {

// Tests ReplacingFile, which collects output in a temporary file in the target's folder and puts
// it in the target's place on commit; destroyed without a commit, it removes the temporary. Most
// tests therefore look at two things afterwards: the target's content and the full list of names
// in a fresh folder. The last test drives DescriptorWriter by itself against a full device.
// contentOf answers "<missing>" for a file it cannot open, so that case is not mistaken for an
// empty file.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed ASSERT here leaves only this function, not the test that called it. The bytes are
// flushed when the QFile closes at the end.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class ReplacingFileTest : public ::testing::Test
{
protected:
    // Hidden is needed because the temporary names begin with a dot, System because a fifo is not
    // listed without it. The list is sorted by name, so expected lists must be too.
    QStringList filesInFolder() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name); }

    r14::test::TempDir dir;
    // Must stay declared after dir, which its initializer uses.
    const QString target = dir.file(QStringLiteral("report.pdf"));
    const QByteArray earlier = QByteArrayLiteral("earlier report\n");
};

TEST_F(ReplacingFileTest, CommitReplacesTheTargetKeepingItsPermissions)
{
    writeFile(target, earlier);
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    {
        ReplacingFile file(target);
        // Bytes given to the device and then to the writer must reach the file in that order, so
        // the two are used in turn.
        file.device().write("new ");
        file.writer().writeAll(QByteArray(200 * 1024, 'x')); // past the buffer
        EXPECT_EQ(contentOf(target), earlier) << "the target is untouched until commit";
        file.commit();
    }
    EXPECT_EQ(contentOf(target), "new " + QByteArray(200 * 1024, 'x'));
#ifndef Q_OS_WIN // Windows keeps no mode bits
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    // The target is now another file than the one whose permissions were set, so 0600 is there
    // only if it was carried over.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
#endif
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("report.pdf")}) << "no temporary file is left";
}

TEST_F(ReplacingFileTest, AnAbandonedWriteKeepsTheEarlierFileAndLeavesNothingBehind)
{
    writeFile(target, earlier);
    try {
        ReplacingFile file(target);
        file.writer().writeAll("half a report");
        // Leaves the block without a commit, so the clean-up under test is the destructor's, run
        // while the exception unwinds.
        throw std::runtime_error("the producer failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(contentOf(target), earlier);
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("report.pdf")});
}

TEST_F(ReplacingFileTest, ALinkStaysALinkToTheReplacedFile)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "a link QFile makes on Windows is a shell shortcut, which no file system follows";
#endif
    const QString real = dir.file(QStringLiteral("real.pdf"));
    writeFile(real, earlier);
    ASSERT_TRUE(QFile::link(real, target));
    ReplacingFile file(target);
    file.writer().writeAll("new");
    file.commit();
    // A rename over the link's own name would put a plain file there and leave real.pdf with its
    // earlier content.
    EXPECT_TRUE(QFileInfo(target).isSymLink());
    EXPECT_EQ(contentOf(real), "new");
}

TEST_F(ReplacingFileTest, TargetsThatAreNotRegularFilesAreRefusedUntouched)
{
    const QString folder = dir.file(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    QStringList targets = QStringList{folder} + r14::test::deviceFiles();
    // What the folder must hold at the end, in name order: "fifo" sorts before "folder", which is
    // why it is prepended below.
    QStringList left{QStringLiteral("folder")};
    const QString fifo = dir.file(QStringLiteral("fifo"));
    if (r14::test::makeFifo(fifo)) {
        targets << fifo;
        left.prepend(QStringLiteral("fifo"));
    }
    for (const QString& path : targets) {
        SCOPED_TRACE(qPrintable(path));
        EXPECT_EQ(r14::files::refusedOutputTarget(path),
                  QStringLiteral("cannot write %1: it is not a regular file").arg(path));
        // The braces matter: with parentheses the statement would declare a variable called path
        // instead of building a ReplacingFile from it.
        EXPECT_THROW(ReplacingFile{path}, FileError);
    }
    EXPECT_EQ(filesInFolder(), left);
    // An empty answer means the target is accepted, and a file that does not exist yet is.
    EXPECT_TRUE(r14::files::refusedOutputTarget(dir.file(QStringLiteral("new.pdf"))).isEmpty());
}

TEST_F(ReplacingFileTest, TheSameFileIsFoundThroughLinks)
{
    writeFile(target, earlier);
    const QString symbolic = dir.file(QStringLiteral("symbolic.pdf"));
    const QString hard = dir.file(QStringLiteral("hard.pdf"));
    const QString other = dir.file(QStringLiteral("other.pdf"));
    writeFile(other, earlier);
    EXPECT_TRUE(r14::files::isSameFile(target, target));
#ifndef Q_OS_WIN // QFile's links are shortcuts there, and hard links take another API
    ASSERT_TRUE(QFile::link(target, symbolic));
    ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(hard).constData()), 0);
    EXPECT_TRUE(r14::files::isSameFile(symbolic, target));
    EXPECT_TRUE(r14::files::isSameFile(target, hard));
#endif
    EXPECT_TRUE(r14::files::isSameFile(dir.path() + QStringLiteral("/./report.pdf"), target));
    EXPECT_FALSE(r14::files::isSameFile(other, target)) << "same content, another file";
    // A missing file is the same as no other, so a target not yet written never counts as one of
    // the inputs.
    EXPECT_FALSE(r14::files::isSameFile(dir.file(QStringLiteral("missing.pdf")), target));
}

// The temporary name does not grow with the target's: a name of the most bytes a folder
// allows (255 in UTF-8, 85 three-byte characters; under Wine the Linux folder below sets
// that limit too) is written like any other.
TEST_F(ReplacingFileTest, ATargetOfTheLongestNameIsWritten)
{
    const QString longest = dir.file(QString(85, QChar(0x20AC)));
    ASSERT_EQ(QFileInfo(longest).fileName().toUtf8().size(), 255);
    ReplacingFile file(longest);
    // The temporary has to share the target's folder, since a rename cannot cross file systems.
    EXPECT_EQ(QFileInfo(file.temporaryPath()).absolutePath(), QFileInfo(longest).absolutePath());
    file.writer().writeAll("new");
    file.commit();
    EXPECT_EQ(contentOf(longest), "new");
    EXPECT_EQ(filesInFolder(), QStringList{QFileInfo(longest).fileName()});
}

// A writer killed outright leaves its temporary file behind; the next write to the same
// target removes what is abandoned, and nothing that may still be someone's.
TEST_F(ReplacingFileTest, TheNextWriteRemovesTheTemporariesThatKilledWritersLeft)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "a live writer's hold on its temporary file is flock(2) here, and links are POSIX's";
#else
    // The names a writer of this target gives its temporary files: all but the random part.
    QString prefix;
    {
        // Never committed, so its own temporary is gone at the end of the block. Cutting after the
        // last hyphen turns a name like .r14-000000000000-abandoned0.tmp into .r14-000000000000-
        // and drops the random part.
        ReplacingFile probe(target);
        const QString name = QFileInfo(probe.temporaryPath()).fileName();
        prefix = name.left(name.lastIndexOf(QLatin1Char('-')) + 1);
    }
    // Makes a leftover by hand. The old time is set after the content is written, because writing
    // would set it to now again.
    const auto plant = [&](const QString& name, bool old) {
        const QString path = dir.file(name);
        writeFile(path, "half a report");
        if (old) {
            const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
            EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        }
        return path;
    };
    // Of the planted files only this one meets every condition for removal: this target's prefix,
    // the .tmp ending, an old time, no lock on it, and this user as owner. Each of the others
    // misses one of them.
    const QString abandoned = plant(prefix + QStringLiteral("abandoned0.tmp"), true);
    const QString fresh = plant(prefix + QStringLiteral("justbegun0.tmp"), false);
    const QString otherTarget = plant(QStringLiteral(".r14-000000000000-abandoned0.tmp"), true);
    const QString notOurs = plant(prefix + QStringLiteral("notours000"), true);
    const QString held = plant(prefix + QStringLiteral("stillheld0.tmp"), true);
    const int holder = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    // A flock belongs to the open file description, not to the process, so this lock also stands
    // against a descriptor that the writer below opens in the same process.
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0) << "a live writer holds its file";
    // The name fits, but it is a link, and it leads to an old file that must survive as well.
    const QString link = dir.file(prefix + QStringLiteral("alink00000.tmp"));
    ASSERT_TRUE(QFile::link(otherTarget, link));
    QString anotherUsers;
    // Only root may give a file away. For other users the name stays empty and the loop below
    // passes over it.
    if (::geteuid() == 0) {
        anotherUsers = plant(prefix + QStringLiteral("nobodys000.tmp"), true);
        ASSERT_EQ(::lchown(QFile::encodeName(anotherUsers).constData(), 65534, 65534), 0);
    }

    ReplacingFile file(target);
    file.writer().writeAll("new");
    file.commit();
    ::close(holder);

    EXPECT_FALSE(QFile::exists(abandoned)) << "older than this writer and held by no one";
    for (const QString& kept : {fresh, otherTarget, notOurs, held, anotherUsers}) {
        if (!kept.isEmpty()) {
            EXPECT_TRUE(QFile::exists(kept)) << qPrintable(kept);
        }
    }
    // QFile::exists would follow the link and answer for its destination, so the link itself is
    // asked.
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "a link is never followed nor removed";
    EXPECT_EQ(contentOf(target), "new");
#endif
}

// A full device fails the write that reaches it, with the system's reason, whether it comes
// from the buffer at the end or at once for a large block.
TEST(DescriptorWriter, AFullDeviceFailsWithTheSystemsReason)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows has no device that is always full like /dev/full";
#else
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Ten bytes wait in the buffer until finish, while 1 << 20, a mebibyte, is too large to wait
    // there and meets the device during write.
    const struct { const char* why; qsizetype size; } cases[] = {{"buffered", 10}, {"large block", 1 << 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Both cases share one descriptor, so a writer must leave it open when it goes; otherwise
        // the second case would report a bad descriptor instead of a full device.
        DescriptorWriter writer(fd, QStringLiteral("standard output"));
        // Stands outside the try: even when the device has already refused the bytes, the
        // exception is expected from finish and not from here.
        writer.write(QByteArray(c.size, 'x'));
        try {
            writer.finish();
            ADD_FAILURE() << "a write to /dev/full succeeded";
        } catch (const FileError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("cannot write standard output: No space left on device"));
        }
        // The failure is still on record after finish has thrown.
        EXPECT_TRUE(writer.hasFailed());
    }
    ::close(fd);
#endif
}

} // namespace
