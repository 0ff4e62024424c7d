#include "session/locale_encoding.h"

#include <gtest/gtest.h>

using r14::session::decodeFrom;
using r14::session::encodeTo;

namespace {

// Code pages that Qt 6 does not know go through the system's converter (iconv, or Windows'
// own): the same bytes on both systems for the characters a pt-BR host types.
TEST(LocaleEncoding, CodePagesQtLacksConvertBothWays)
{
    const struct { const char* why; const char* codeset; const char* text; QByteArray bytes; } cases[] = {
        {"the pt-BR ANSI code page", "CP1252", "senhaçã €", QByteArray("senha\xe7\xe3 \x80")},
        {"Latin-9 has the euro where Latin-1 has the currency sign", "ISO-8859-15", "€ çã",
         QByteArray("\xa4 \xe7\xe3")},
        {"plain ASCII", "CP1252", "DEMO", QByteArray("DEMO")},
        {"nothing", "CP1252", "", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(encodeTo(QString::fromUtf8(c.text), c.codeset), c.bytes);
        EXPECT_EQ(decodeFrom(c.bytes, c.codeset), QString::fromUtf8(c.text));
    }
}

TEST(LocaleEncoding, WhatACodePageCannotHoldBecomesAQuestionMark)
{
    EXPECT_EQ(encodeTo(QString::fromUtf8("a日b"), "CP1252"), QByteArray("a?b"));
}

TEST(LocaleEncoding, AnEncodingNoOneKnowsIsTakenAsUtf8)
{
    EXPECT_EQ(encodeTo(QString::fromUtf8("ção"), "NO-SUCH-CODESET"), QByteArray("\xc3\xa7\xc3\xa3o"));
    EXPECT_EQ(decodeFrom("\xc3\xa7\xc3\xa3o", "NO-SUCH-CODESET"), QString::fromUtf8("ção"));
}

} // namespace
