/*
 * Works on token positions, so a UNION ALL inside a comment or nested parentheses does not cut the
 * statement. The opening SELECT * FROM ( is matched first, then one walk over the body records
 * each branch as a range of indexes. Texts are put together only after the closing parenthesis
 * proves to be the last significant token; until then a refusal just returns an empty list.
 */
#include "platform/db/sql_union.h"

#include "platform/db/sql_lexer.h"

namespace r14::db {

namespace {

// The position of the next token that is not a blank or a comment, from `from` on; size() when none.
qsizetype nextSignificant(const SqlTokens& tokens, qsizetype from)
{
    while (from < tokens.size() && !tokens[from].isSignificant())
        ++from;
    return from;
}

// The range is half-open: the token at `to` is left out.
QString joined(const SqlTokens& tokens, qsizetype from, qsizetype to)
{
    return joinTokens(tokens.sliced(from, to - from));
}

} // namespace

QStringList unionAllParts(const QString& text)
{
    const SqlTokens tokens = tokenizeSql(text);
    // SELECT * FROM (
    qsizetype at = nextSignificant(tokens, 0);
    // Moves `at` on to the next significant token only on a match, so the four checks below read
    // the opening in order and stop at the first that fails.
    const auto expect = [&](auto&& isIt) {
        if (at >= tokens.size() || !isIt(tokens[at]))
            return false;
        at = nextSignificant(tokens, at + 1);
        return true;
    };
    if (!expect([](const SqlToken& t) { return t.isWord(QLatin1String("SELECT")); })
        || !expect([](const SqlToken& t) { return t.isPunct(u'*'); })
        || !expect([](const SqlToken& t) { return t.isWord(QLatin1String("FROM")); })
        || !expect([](const SqlToken& t) { return t.isPunct(u'('); }))
        return {};
    const qsizetype bodyStart = at;
    // The WITH would stay in the first branch's range, and the later parts would lose the names it
    // defines.
    if (bodyStart < tokens.size() && tokens[bodyStart].isWord(QLatin1String("WITH")))
        return {};

    // The branches: cut at each UNION ALL at the compound's own level, up to its closing
    // parenthesis.
    QList<std::pair<qsizetype, qsizetype>> branches; // [start, end) of each branch
    qsizetype branchStart = bodyStart;
    int depth = 0;
    qsizetype close = -1;
    for (qsizetype i = bodyStart; i < tokens.size() && close < 0; ++i) {
        const SqlToken& t = tokens[i];
        if (!t.isSignificant())
            continue;
        if (t.isPunct(u'(')) {
            ++depth;
        } else if (t.isPunct(u')')) {
            // At depth 0 this parenthesis is the compound's own, and setting `close` ends the
            // loop.
            if (depth == 0)
                close = i;
            else
                --depth;
        } else if (depth == 0) {
            if (t.isWord(QLatin1String("UNION"))) {
                const qsizetype all = nextSignificant(tokens, i + 1);
                if (all >= tokens.size() || !tokens[all].isWord(QLatin1String("ALL")))
                    return {};
                branches.append({branchStart, i});
                branchStart = all + 1;
                // Resumes after ALL, where the next branch starts.
                i = all;
            } else if (t.isWord(QLatin1String("INTERSECT")) || t.isWord(QLatin1String("EXCEPT"))
                       || t.isWord(QLatin1String("MINUS")) || t.isWord(QLatin1String("ORDER"))
                       || t.isWord(QLatin1String("LIMIT"))) {
                // Reached at depth 0 only, so an ORDER BY within a branch's own parentheses, as in
                // OVER (ORDER BY X), does not prevent the split.
                return {};
            }
        }
    }
    // The last branch is not in the list yet, so an empty list means that no UNION ALL was found.
    if (close < 0 || nextSignificant(tokens, close + 1) != tokens.size() || branches.isEmpty())
        return {};
    branches.append({branchStart, close});

    // The head runs up to the body's first significant token and the tail starts at the closing
    // parenthesis. SELECT * FROM (SELECT 1 UNION ALL SELECT 2) gives SELECT * FROM (SELECT 1 ) and
    // SELECT * FROM ( SELECT 2).
    const QString head = joined(tokens, 0, bodyStart);
    const QString tail = joined(tokens, close, tokens.size());
    QStringList parts;
    for (const auto& [start, end] : branches)
        parts << head + joined(tokens, start, end) + tail;
    return parts;
}

} // namespace r14::db
