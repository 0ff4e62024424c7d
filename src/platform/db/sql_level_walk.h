#pragma once
// Walks over a statement's tokens at one level of its parentheses, for the rewrites that look
// at a clause's own words and not inside the subqueries and calls it holds.

#include "platform/db/sql_lexer.h"

namespace r14::db {

// The position of the next token that is not a blank or a comment, from `from` on; size() when none.
inline qsizetype nextSignificant(const SqlTokens& tokens, qsizetype from)
{
    while (from < tokens.size() && !tokens[from].isSignificant())
        ++from;
    return from;
}

inline constexpr qsizetype kWalkStopped = -2;

// Walks the significant tokens from `from` on that stand at its level, not inside parentheses
// opened after it, to the parenthesis that closes the level or the end; `visit(i)` says
// whether to go on. The closing parenthesis' position; -1 at the end; kWalkStopped.
template <typename Visit>
qsizetype walkOwnLevel(const SqlTokens& tokens, qsizetype from, Visit&& visit)
{
    int depth = 0;
    for (qsizetype i = from; i < tokens.size(); ++i) {
        const SqlToken& t = tokens[i];
        if (!t.isSignificant())
            continue;
        if (t.isPunct(u'(')) {
            ++depth;
        } else if (t.isPunct(u')')) {
            if (depth == 0)
                return i;
            --depth;
        } else if (depth == 0 && !visit(i)) {
            return kWalkStopped;
        }
    }
    return -1;
}

} // namespace r14::db
