#include "host/host_error.h"

#include <QString>

#include <gtest/gtest.h>

using r14::host::hostMessage;
using r14::host::kMaxHostMessage;

namespace {

// Run in the C locale, whose 8-bit encoding the library takes as UTF-8.
TEST(HostMessage, ALongMessageKeepsItsStartAndItsReasonAndNeverSplitsACharacter)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the 8-bit encoding on Windows is the ANSI code page, where this text is not UTF-8";
#endif
    const QString reason = QStringLiteral("\": the file does not exist");
    const QString emoji = QStringLiteral("\U0001F600"); // a surrogate pair in UTF-16
    const struct { const char* why; QString message; } cases[] = {
        {"a message of the limit passes whole", QString(kMaxHostMessage, u'x')},
        {"a huge value in the middle", QStringLiteral("Cannot open \"") + QString(1 << 20, u'x') + reason},
        // The head's cut falls after a pair's first half, the tail's before its second half.
        {"pairs on both cut points", QString(1 << 12, emoji[0]).replace(QString(emoji[0]), emoji) + u'x' + reason},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const QString received = QString::fromUtf8(hostMessage(c.message));
        EXPECT_LE(received.size(), kMaxHostMessage);
        EXPECT_FALSE(received.contains(QChar::ReplacementCharacter)) << "no half of a pair";
        if (c.message.size() <= kMaxHostMessage) {
            EXPECT_EQ(received, c.message);
            continue;
        }
        EXPECT_TRUE(received.contains(QStringLiteral(" [...] ")));
        EXPECT_TRUE(received.startsWith(c.message.left(10)));
        EXPECT_TRUE(received.endsWith(reason));
    }
}

} // namespace
