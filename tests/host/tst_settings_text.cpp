/*
 * Checks how the host's 8-bit settings text, lines of NAME=value, is decoded, split into lines and
 * looked up by name. A table of short texts covers line ends, name matching and repeated names,
 * each row read through fromAnsi and value(). Further tests look at the split itself through
 * lines(), at the decoding, including a character cut off at the end, and at wipe(), which clears
 * the text while values already taken must survive.
 */
#include "host/settings_text.h"

#include <gtest/gtest.h>

using r14::host::SettingsText;

namespace {

// One settings text and the values expected for the four names. A row does not tell a missing name
// from an empty value, since value() gives an empty text for both.
struct Case
{
    const char* why;
    const char* text; // null: a null pointer from the host
    const char* server;
    const char* user;
    const char* password;
    const char* company;
};

// Each row names the rule it shows.
const Case kCases[] = {
    {"CR LF line ends", "SERVER NAME=db\r\nUSER NAME=u\r\nPASSWORD=p\r\nDEFAULT COMPANY=12", "db", "u", "p", "12"},
    {"lone LF line ends", "SERVER NAME=db\nUSER NAME=u\nPASSWORD=p\n", "db", "u", "p", ""},
    {"lone CR line ends", "SERVER NAME=db\rUSER NAME=u\rPASSWORD=p", "db", "u", "p", ""},
    {"mixed ends and empty lines", "\r\n\nSERVER NAME=db\r\rUSER NAME=u\n\r\nPASSWORD=p\r\n", "db", "u", "p", ""},
    {"names without regard to case", "server name=db\nUser Name=u\npassword=p\ndefault company=3", "db", "u", "p", "3"},
    {"a blank before = is part of the name", "SERVER NAME =db\nUSER NAME=u", "", "u", "", ""},
    {"a blank after = is part of the value", "SERVER NAME= db\nPASSWORD=p ", " db", "", "p ", ""},
    {"the value keeps every = after the first", "PASSWORD=a=b=\nSERVER NAME==x", "=x", "", "a=b=", ""},
    {"the first line of a name wins", "USER NAME=first\nUSER NAME=second\nuser name=third", "", "first", "", ""},
    {"lines without = and other names are ignored", "SERVER NAME\nFOO=bar\nSERVER NAMEX=y", "", "", "", ""},
    {"an empty text gives empty values", "", "", "", "", ""},
    {"a null pointer counts as empty", nullptr, "", "", "", ""},
    {"a value may be empty on purpose", "DEFAULT COMPANY=\nDEFAULT COMPANY=5", "", "", "", ""},
    // The one line is a buffer of its own, not the decoded text that is overwritten after.
    {"a text of one line without a line end", "PASSWORD=p", "", "", "p", ""},
};

TEST(SettingsText, ReadsTheFourNamesByTheRulesOfTheHostFormat)
{
    for (const Case& c : kCases) {
        const SettingsText s = SettingsText::fromAnsi(c.text);
        // Nothing is trimmed and the split is at the first =, so "SERVER NAME==x" gives "=x" and
        // "PASSWORD=a=b=" gives "a=b=".
        EXPECT_EQ(s.value("SERVER NAME"), c.server) << c.why;
        EXPECT_EQ(s.value("USER NAME"), c.user) << c.why;
        EXPECT_EQ(s.value("PASSWORD"), c.password) << c.why;
        EXPECT_EQ(s.value("DEFAULT COMPANY"), c.company) << c.why;
    }
}

TEST(SettingsText, ALastLineWithoutBreakCountsAndNoEmptyLineIsInvented)
{
    EXPECT_EQ(SettingsText::fromAnsi("A=1\r\nB=2").lines(), QStringList({"A=1", "B=2"}));
    EXPECT_EQ(SettingsText::fromAnsi("A=1\r\n").lines(), QStringList({"A=1"}));
    // Only CR followed by LF counts as one line end. In the order LF, CR they are two, with an
    // empty line between them.
    EXPECT_EQ(SettingsText::fromAnsi("A=1\n\rB=2").lines(), QStringList({"A=1", "", "B=2"}));
}

TEST(SettingsText, ConvertsFromTheLocaleEightBitEncoding)
{
    // Encoding with the running locale makes the bytes match what fromAnsi decodes, in any
    // encoding that has ç and ã.
    const QByteArray ansi = QStringLiteral("SERVER NAME=/dados/expedição.db").toLocal8Bit();
    EXPECT_EQ(SettingsText::fromAnsi(ansi.constData()).value("SERVER NAME"),
              QStringLiteral("/dados/expedição.db"));
}

// A sequence that the text's end cuts short is as invalid as one in the middle: it reads as
// U+FFFD, never as nothing, so "demo" and one stray byte is not the password "demo".
TEST(SettingsText, AnIncompleteSequenceAtTheEndStaysInTheValue)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the 8-bit encoding on Windows is the ANSI code page, whose bytes are all whole characters";
#endif
    // E9 is a whole letter in Latin-1, but in UTF-8 it opens a three-byte sequence, so at the end
    // of the text it is cut short just like C3 or E2 82.
    const struct
    {
        const char* why;
        const char* text;
        const char* name;
        const char* before;
    } cases[] = {
        {"a lone Latin-1 letter", "PASSWORD=demo\xE9", "PASSWORD", "demo"},
        {"the first byte of two", "PASSWORD=demo\xC3", "PASSWORD", "demo"},
        {"two bytes of three", "PASSWORD=demo\xE2\x82", "PASSWORD", "demo"},
        {"a user name", "PASSWORD=demo\nUSER NAME=DEMO\xC3", "USER NAME", "DEMO"},
    };
    for (const auto& c : cases) {
        const QString value = SettingsText::fromAnsi(c.text).value(c.name);
        // Only the start is compared, so the check does not depend on how many replacement
        // characters a two-byte remainder such as E2 82 gives.
        EXPECT_TRUE(value.startsWith(QString::fromLatin1(c.before) + QChar::ReplacementCharacter))
            << c.why << ": " << qPrintable(value);
    }
    // The same E2 82 as in the third row, now completed by AC.
    EXPECT_EQ(SettingsText::fromAnsi("PASSWORD=demo\xE2\x82\xAC").value("PASSWORD"), QStringLiteral("demo€"))
        << "a whole sequence at the end is kept";
}

// The password's copies in the text are overwritten once read; the values taken stay whole.
TEST(SettingsText, AWipedTextKeepsTheValuesTakenFromIt)
{
    SettingsText s = SettingsText::fromAnsi("SERVER NAME=db\r\nPASSWORD=s3cret");
    const QString password = s.value("PASSWORD");
    // Taken before the wipe, because lines() is empty afterwards and this copy is then the only
    // view of the old buffer. QString copies share their characters until one is changed.
    const QString line = s.lines().at(1);
    s.wipe();
    EXPECT_EQ(password, QLatin1String("s3cret"));
    EXPECT_TRUE(s.lines().isEmpty());
    // "PASSWORD=" has 9 characters and "s3cret" 6, hence 15 zeros: the length stays and each
    // character is overwritten in place. The password above is unchanged, so value() must hand out
    // characters of its own, not the line's.
    EXPECT_EQ(line, QString(15, QChar(0))) << "a copy of a line shares it, and is overwritten with it";
}

} // namespace
