#include "platform/db/sql_union.h"

#include "platform/db/sql_lexer.h"

#include <optional>

namespace r14::db {

namespace {

// The position of the next token that is not a blank or a comment, from `from` on; size() when none.
qsizetype nextSignificant(const SqlTokens& tokens, qsizetype from)
{
    while (from < tokens.size() && !tokens[from].isSignificant())
        ++from;
    return from;
}

QString joined(const SqlTokens& tokens, qsizetype from, qsizetype to)
{
    return joinTokens(tokens.sliced(from, to - from));
}

// Where the plain form's pieces lie: SELECT * FROM ( at `select`, its branches, the closing
// parenthesis at `close`.
struct PlainForm
{
    qsizetype select = 0;
    qsizetype bodyStart = 0;
    qsizetype close = 0;
    QList<std::pair<qsizetype, qsizetype>> branches; // [start, end) of each branch
};

std::optional<PlainForm> plainForm(const SqlTokens& tokens)
{
    PlainForm form;
    // SELECT * FROM (
    qsizetype at = form.select = nextSignificant(tokens, 0);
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
        return std::nullopt;
    form.bodyStart = at;
    if (form.bodyStart < tokens.size() && tokens[form.bodyStart].isWord(QLatin1String("WITH")))
        return std::nullopt;

    // The branches: cut at each UNION ALL at the compound's own level, up to its closing
    // parenthesis.
    qsizetype branchStart = form.bodyStart;
    int depth = 0;
    qsizetype close = -1;
    for (qsizetype i = form.bodyStart; i < tokens.size() && close < 0; ++i) {
        const SqlToken& t = tokens[i];
        if (!t.isSignificant())
            continue;
        if (t.isPunct(u'(')) {
            ++depth;
        } else if (t.isPunct(u')')) {
            if (depth == 0)
                close = i;
            else
                --depth;
        } else if (depth == 0) {
            if (t.isWord(QLatin1String("UNION"))) {
                const qsizetype all = nextSignificant(tokens, i + 1);
                if (all >= tokens.size() || !tokens[all].isWord(QLatin1String("ALL")))
                    return std::nullopt;
                form.branches.append({branchStart, i});
                branchStart = all + 1;
                i = all;
            } else if (t.isWord(QLatin1String("INTERSECT")) || t.isWord(QLatin1String("EXCEPT"))
                       || t.isWord(QLatin1String("MINUS")) || t.isWord(QLatin1String("ORDER"))
                       || t.isWord(QLatin1String("LIMIT"))) {
                return std::nullopt;
            }
        }
    }
    if (close < 0 || nextSignificant(tokens, close + 1) != tokens.size())
        return std::nullopt;
    form.branches.append({branchStart, close});
    form.close = close;
    return form;
}

} // namespace

QStringList unionAllParts(const QString& text)
{
    const SqlTokens tokens = tokenizeSql(text);
    const std::optional<PlainForm> form = plainForm(tokens);
    if (!form || form->branches.size() < 2)
        return {};
    const QString head = joined(tokens, 0, form->bodyStart);
    const QString tail = joined(tokens, form->close, tokens.size());
    QStringList parts;
    for (const auto& [start, end] : form->branches)
        parts << head + joined(tokens, start, end) + tail;
    return parts;
}

SqlTokens withoutOuterSelectAll(const SqlTokens& tokens)
{
    const std::optional<PlainForm> form = plainForm(tokens);
    if (!form)
        return tokens;
    return tokens.sliced(0, form->select) + tokens.sliced(form->bodyStart, form->close - form->bodyStart)
        + tokens.sliced(form->close + 1);
}

} // namespace r14::db
