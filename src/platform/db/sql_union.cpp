/*
 * Recognises statements whose outer SELECT or DISTINCT can be taken apart, and builds the
 * rewritten text or tokens. plainForm() finds the token positions of the outer SELECT * FROM ( ...
 * ) and of its UNION ALL branches; unionAllParts() and withoutOuterSelectAll() then slice the same
 * tokens at those positions. withoutDistinct() makes its own check from the first token. Text that
 * does not fit is refused or handed back unchanged.
 */
#include "platform/db/sql_union.h"

#include "platform/db/sql_level_walk.h"
#include "platform/db/sql_lexer.h"

#include <optional>

namespace r14::db {

namespace {

QString joined(const SqlTokens& tokens, qsizetype from, qsizetype to)
{
    return joinTokens(tokens.sliced(from, to - from));
}

// A word that, at a SELECT's own level, makes its rows more than those of the one SELECT:
// another compound, an order or a cut of them.
bool endsThePlainSelect(const SqlToken& t)
{
    // UNION is missing because the callers treat it differently: plainForm() cuts at a UNION ALL,
    // withoutDistinct() refuses both kinds.
    return t.isWord(QLatin1String("INTERSECT")) || t.isWord(QLatin1String("EXCEPT"))
        || t.isWord(QLatin1String("MINUS")) || t.isWord(QLatin1String("ORDER"))
        || t.isWord(QLatin1String("LIMIT")) || t.isWord(QLatin1String("OFFSET"))
        || t.isWord(QLatin1String("FETCH"));
}

// Where the plain form's pieces lie: SELECT * FROM ( at `select`, its branches, the closing
// parenthesis at `close`.
struct PlainForm
{
    qsizetype select = 0;
    // First significant token after the opening parenthesis, also the start of the first branch.
    qsizetype bodyStart = 0;
    qsizetype close = 0;
    QList<std::pair<qsizetype, qsizetype>> branches; // [start, end) of each branch
};

std::optional<PlainForm> plainForm(const SqlTokens& tokens)
{
    PlainForm form;
    // SELECT * FROM (
    qsizetype at = form.select = nextSignificant(tokens, 0);
    // Moves `at` on only when the token matches, so the chained calls below read the opening words
    // in order.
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
    // Names that a WITH defines would reach only the first part once the branches are cut.
    if (form.bodyStart < tokens.size() && tokens[form.bodyStart].isWord(QLatin1String("WITH")))
        return std::nullopt;

    // The branches: cut at each UNION ALL at the compound's own level, up to its closing
    // parenthesis.
    qsizetype branchStart = form.bodyStart;
    const qsizetype close = walkOwnLevel(tokens, form.bodyStart, [&](qsizetype i) {
        const SqlToken& t = tokens[i];
        if (i < branchStart) // the ALL of a UNION ALL
            return true;
        if (t.isWord(QLatin1String("UNION"))) {
            const qsizetype all = nextSignificant(tokens, i + 1);
            // A bare UNION removes duplicates across its branches, so they cannot be read apart.
            if (all >= tokens.size() || !tokens[all].isWord(QLatin1String("ALL")))
                return false;
            form.branches.append({branchStart, i});
            branchStart = all + 1;
            return true;
        }
        return !endsThePlainSelect(t);
    });
    // An alias or a WHERE after the parenthesis is refused here too.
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
    // A single branch is still a plain form, which withoutOuterSelectAll() accepts, but it leaves
    // nothing to split.
    if (!form || form->branches.size() < 2)
        return {};
    // For SELECT * FROM (a UNION ALL b) the head ends with the opening parenthesis and the tail
    // starts with the closing one, so the parts wrap a and b in turn.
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
    // Leaves out the tokens from the outer SELECT up to the body, and the closing parenthesis.
    return tokens.sliced(0, form->select) + tokens.sliced(form->bodyStart, form->close - form->bodyStart)
        + tokens.sliced(form->close + 1);
}

std::optional<SqlTokens> withoutDistinct(const SqlTokens& tokens)
{
    const qsizetype select = nextSignificant(tokens, 0);
    if (select >= tokens.size() || !tokens[select].isWord(QLatin1String("SELECT")))
        return std::nullopt;
    const qsizetype distinct = nextSignificant(tokens, select + 1);
    if (distinct >= tokens.size() || !tokens[distinct].isWord(QLatin1String("DISTINCT")))
        return std::nullopt;
    // Here -1 is the result wanted; a position, which plainForm() needs for its closing
    // parenthesis, means refusal.
    const qsizetype end = walkOwnLevel(tokens, distinct + 1, [&](qsizetype i) {
        const SqlToken& t = tokens[i];
        return !t.isWord(QLatin1String("UNION")) && !endsThePlainSelect(t) && !t.isPunct(u';');
    });
    if (end != -1)
        return std::nullopt;
    SqlTokens out = tokens;
    out.remove(distinct);
    return out;
}

} // namespace r14::db
