// Files the library creates for secrets: readable by their owner alone, whatever the folder
// would have given them, and read back byte for byte.
#include "platform/os/file_rights.h"
#include "support/temp_dir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(FileRights, AnAppendedFileIsOursAloneAndKeepsItsBytes)
{
    r14::test::TempDir dir;
    const QByteArray name = QFile::encodeName(dir.file(QStringLiteral("trace.sql")));
    // Line ends and a Ctrl-Z as a text mode would change them.
    const QByteArray bytes = QByteArrayLiteral("one\ntwo\r\n\x1a three\n");
    int error = -1;
    {
        r14::os::OpenFile file = r14::os::openForAppending(name, error);
        ASSERT_TRUE(file.isOpen()) << error;
        ASSERT_TRUE(file.write(bytes, error)) << error;
    }
    {
        r14::os::OpenFile file = r14::os::openForAppending(name, error);
        ASSERT_TRUE(file.write(bytes, error)) << error;
    }

    const std::optional<r14::os::FileRights> rights = r14::os::rightsOf(name, error);
    ASSERT_TRUE(rights) << error;
    EXPECT_TRUE(rights->regular);
    EXPECT_TRUE(rights->ownedByUser);
    EXPECT_FALSE(rights->othersMayRead);
    EXPECT_FALSE(rights->othersMayWrite);

    r14::os::OpenFile file = r14::os::openForReading(name, error);
    ASSERT_TRUE(file.isOpen()) << error;
    QByteArray read;
    bool whole = false;
    ASSERT_TRUE(file.readUpTo(1000, read, whole, error)) << error;
    EXPECT_TRUE(whole);
    EXPECT_EQ(read, bytes + bytes);
}

} // namespace
