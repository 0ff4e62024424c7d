// Wiping a secret overwrites the memory that held it: the buffer every sharer of the text
// reads, its whole allocation, and nothing that is not ours to write.

#include "platform/text/secret_text.h"

#include <gtest/gtest.h>

#include <algorithm>

using r14::text::wipe;
using r14::text::wipeUnlessShared;

namespace {

bool allNul(const QChar* start, qsizetype count)
{
    return std::all_of(start, start + count, [](QChar c) { return c.unicode() == 0; });
}

TEST(SecretText, AWipeOverwritesTheBufferEverySharerReadsAndEmptiesTheText)
{
    QString secret = QString::fromLatin1("s3cret-password");
    const QString sharer = secret; // an implicit copy: the same buffer
    QStringList lines{secret, QString::fromLatin1("unrelated")};
    wipe(secret);

    EXPECT_TRUE(secret.isNull());
    ASSERT_EQ(sharer.size(), 15) << "the sharer keeps its length";
    EXPECT_TRUE(allNul(sharer.constData(), sharer.size())) << qPrintable(sharer);
    EXPECT_TRUE(allNul(lines[0].constData(), lines[0].size())) << "the list's value shares the buffer";
    EXPECT_EQ(lines[1], QLatin1String("unrelated"));
}

TEST(SecretText, AWipeReachesWhatAnEarlierLongerTextLeftPastTheEnd)
{
    QString line = QString::fromLatin1("PASSWORD=hunter2");
    line.truncate(9); // "PASSWORD=" and its end mark, the rest of the password still after them
    const QString holder = line;
    const qsizetype capacity = holder.capacity();
    ASSERT_GE(capacity, 16);
    ASSERT_EQ(QString(holder.constData() + 10, 6), QLatin1String("unter2")) << "the fixture's premise";
    wipe(line);
    EXPECT_TRUE(allNul(holder.constData(), capacity));

    QByteArray bytes = QByteArray("user=DEMO\npassword=hunter2\n");
    bytes.remove(0, 10); // the kept bytes start past the allocation's start
    const QByteArray sharer = bytes;
    const char* start = sharer.constData() - 10;
    wipe(bytes);
    EXPECT_TRUE(bytes.isNull());
    EXPECT_TRUE(std::all_of(start, start + 27, [](char c) { return c == 0; }));
}

TEST(SecretText, DataTheTextDoesNotOwnIsLeftAsItIs)
{
    QString literal = QStringLiteral("R14LITERAL");
    wipe(literal);
    EXPECT_TRUE(literal.isNull());
    EXPECT_EQ(QStringLiteral("R14LITERAL"), QLatin1String("R14LITERAL"));

    const char raw[] = "outside";
    QByteArray over = QByteArray::fromRawData(raw, 7);
    wipe(over);
    EXPECT_TRUE(over.isNull());
    EXPECT_STREQ(raw, "outside");

    QString empty;
    wipe(empty);
    EXPECT_TRUE(empty.isNull());
}

TEST(SecretText, AListIsWipedLineByLine)
{
    QStringList lines{QString::fromLatin1("SET ROLE R IDENTIFIED BY"), QString::fromLatin1("PW12345")};
    const QStringList copy = lines;
    wipe(lines);
    EXPECT_TRUE(lines.isEmpty());
    ASSERT_EQ(copy.size(), 2);
    for (const QString& line : copy)
        EXPECT_TRUE(allNul(line.constData(), line.size())) << qPrintable(line);
}

// A holder that does not know who else holds the text lets go of it and leaves it to the
// others; the last holder's wipe overwrites it (the overwrite itself is wipe()'s, above).
TEST(SecretText, OnlyTheLastHolderOfATextWipesItUnlessShared)
{
    QString first = QString::fromLatin1("PW0123456789");
    QString second = first;
    EXPECT_FALSE(wipeUnlessShared(first));
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(second, QLatin1String("PW0123456789")) << "still needed by its other holder";
    EXPECT_TRUE(wipeUnlessShared(second));
    EXPECT_TRUE(second.isNull());

    QByteArray bytes("PW0123456789");
    const QByteArray kept = bytes;
    EXPECT_FALSE(wipeUnlessShared(bytes));
    EXPECT_EQ(kept, QByteArray("PW0123456789"));
    QString literal = QStringLiteral("R14LITERAL");
    EXPECT_TRUE(wipeUnlessShared(literal)) << "nothing of its own to overwrite";
}

} // namespace
