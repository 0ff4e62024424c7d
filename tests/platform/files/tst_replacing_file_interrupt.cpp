// A writer ended by a signal at any moment leaves no temporary file beside its target: the
// temporary must be known to the interrupt clean-up from the instant it exists.
#include "platform/files/replacing_file.h"
#include "platform/os/interrupt_cleanup.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

[[noreturn]] void writeUntilKilled(const QString& target)
{
    r14::os::installInterruptCleanup();
    for (;;) {
        // Abandoned unwritten: the temporary is made and removed again, over and over, so a
        // signal lands in every step of its life.
        r14::files::ReplacingFile file(target);
    }
}

TEST(ReplacingFileInterrupted, ASignalAtAnyMomentLeavesOnlyTheTarget)
{
    r14::test::TempDir dir;
    const QString target = dir.file(QStringLiteral("report.pdf"));
    for (int round = 0; round < 300; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            writeUntilKilled(target);
        usleep(1000 + QRandomGenerator::global()->bounded(3000));
        ASSERT_EQ(kill(child, SIGTERM), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "round " << round;
        const QStringList left =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        ASSERT_TRUE(left.isEmpty()) << "round " << round << " left " << left.join(u' ').toStdString();
    }
}

} // namespace
