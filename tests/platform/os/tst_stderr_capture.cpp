#include "platform/os/stderr_capture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What standard error is right now: a capture swaps it for a pipe of its own.
ino_t standardErrorNode()
{
    struct stat status{};
    EXPECT_EQ(::fstat(STDERR_FILENO, &status), 0);
    return status.st_ino;
}

bool isLibraryLine(const QByteArray& line)
{
    return line.startsWith("[ERROR]");
}

} // namespace

// Inside a host's process the host's standard error is not ours to swap, even for a moment;
// only a program that says so at its start has its diagnostics held back. One test, in this
// order, since the permission is the process's for good.
TEST(StderrCapture, LeavesStandardErrorAloneUntilTheProgramAllowsItThenHoldsTheLibrarysLinesBack)
{
    const ino_t before = standardErrorNode();
    {
        r14::os::StderrCapture capture(isLibraryLine);
        EXPECT_EQ(standardErrorNode(), before) << "a library swapped its host's standard error";
        EXPECT_TRUE(capture.finish().isEmpty());
    }

    r14::os::StderrCapture::allowInThisProcess();
    r14::os::StderrCapture capture(isLibraryLine);
    EXPECT_NE(standardErrorNode(), before);
    const char line[] = "[ERROR] workbook_close(): something the user must not read raw\n";
    ASSERT_EQ(::write(STDERR_FILENO, line, sizeof line - 1), ssize_t(sizeof line - 1));
    const QByteArrayList claimed = capture.finish();
    EXPECT_EQ(standardErrorNode(), before);
    ASSERT_EQ(claimed.size(), 1);
    EXPECT_TRUE(claimed.first().startsWith("[ERROR] workbook_close()"));
}
