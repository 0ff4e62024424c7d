/*
 * Checks SubstituirTexto, the plain text replacement, by running a table of edge cases through one
 * loop.
 */
#include "session/text_routines.h"

#include <gtest/gtest.h>

using r14::session::SubstituirTexto;

namespace {

TEST(SubstituirTexto, ReplacesEveryOccurrenceLeftToRightWithoutRescanning)
{
    // The search goes on after the inserted text, so "a-a" with a replaced by aa ends as "aa-aa"
    // and does not grow forever. Matched characters are used up: in "aaa" the first two become b
    // and the single a left over no longer matches.
    const struct { const char* why; const char* text; const char* old; const char* neu; const char* expected; } cases[] = {
        {"marker at the very end", "WHERE 1=1 /*M*/", "/*M*/", "AND X", "WHERE 1=1 AND X"},
        {"twice in a row", "/*M*//*M*/", "/*M*/", "ab", "abab"},
        {"marker as the whole text", "/*M*/", "/*M*/", "AND X", "AND X"},
        {"new text contains the old one", "a-a", "a", "aa", "aa-aa"},
        {"overlapping candidates do not overlap", "aaa", "aa", "b", "ba"},
        {"empty text", "", "/*M*/", "X", ""},
        {"empty old text is never found", "abc", "", "X", "abc"},
        {"case-sensitive", "/*m*/", "/*M*/", "X", "/*m*/"},
        {"replaced by nothing", "a/*M*/b", "/*M*/", "", "ab"},
        {"accents are plain characters", "Expedição ção", "ção", "cao", "Expedicao cao"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubstituirTexto(QString::fromUtf8(c.text), QString::fromUtf8(c.old), QString::fromUtf8(c.neu)),
                  QString::fromUtf8(c.expected)) << c.why;
}

} // namespace
