#include "platform/db/ordered_joins.h"

#include "platform/db/sql_level_walk.h"

#include <algorithm>
#include <vector>

namespace r14::db {

namespace {

// Whether a comment is a hint that holds ORDERED among its own words (not inside a hint's
// parenthesised arguments).
bool isOrderedHint(const SqlToken& comment)
{
    if (comment.kind != SqlToken::Comment)
        return false;
    const QString& text = comment.text;
    QString body;
    if (text.startsWith(QLatin1String("/*+")))
        body = text.mid(3, text.endsWith(QLatin1String("*/")) && text.size() >= 5 ? text.size() - 5 : -1);
    else if (text.startsWith(QLatin1String("--+")))
        body = text.mid(3);
    else
        return false;
    int depth = 0;
    for (const SqlToken& word : tokenizeSql(body)) {
        if (word.isPunct(u'('))
            ++depth;
        else if (word.isPunct(u')'))
            --depth;
        else if (depth == 0 && word.isWord(QLatin1String("ORDERED")))
            return true;
    }
    return false;
}

// A word that ends a FROM clause at its own level.
bool endsFromClause(const SqlToken& t)
{
    static const char* const words[] = {"WHERE", "GROUP",  "HAVING", "ORDER", "UNION",  "INTERSECT",
                                        "MINUS", "EXCEPT", "CONNECT", "START", "MODEL", "WINDOW",
                                        "FETCH", "OFFSET", "LIMIT",   "FOR"};
    if (t.isPunct(u';'))
        return true;
    for (const char* word : words) {
        if (t.isWord(QLatin1String(word)))
            return true;
    }
    return false;
}

// The SELECT's FROM at its own level after `from`, or -1 when the SELECT ends first.
qsizetype fromOfSelect(const SqlTokens& t, qsizetype from)
{
    qsizetype found = -1;
    walkOwnLevel(t, from, [&](qsizetype i) {
        if (t[i].isWord(QLatin1String("FROM")))
            found = i;
        return found < 0 && !endsFromClause(t[i]);
    });
    return found;
}

// Rewrites the inner joins of the FROM clause that starts after `from`, in place.
void orderJoins(SqlTokens& t, qsizetype from)
{
    std::vector<qsizetype> commas;
    std::vector<qsizetype> inners;
    const SqlTokens& tokens = t;
    walkOwnLevel(tokens, from, [&](qsizetype i) {
        if (endsFromClause(tokens[i]))
            return false;
        const qsizetype next = nextSignificant(tokens, i + 1);
        if (tokens[i].isPunct(u','))
            commas.push_back(i);
        else if (tokens[i].isWord(QLatin1String("INNER")) && next < tokens.size()
                 && tokens[next].isWord(QLatin1String("JOIN")))
            inners.push_back(i);
        return true;
    });
    for (const qsizetype i : inners)
        t[i].text = QStringLiteral("CROSS");
    // From the last, so that the places before stay where they were.
    const SqlToken blank{SqlToken::Space, QStringLiteral(" ")};
    for (auto at = commas.rbegin(); at != commas.rend(); ++at) {
        const qsizetype i = *at;
        // Blanks keep the words apart from the names either side.
        SqlTokens join{{SqlToken::Ident, QStringLiteral("CROSS")}, blank,
                       {SqlToken::Ident, QStringLiteral("JOIN")}};
        if (i == 0 || t[i - 1].kind != SqlToken::Space)
            join.prepend(blank);
        if (i + 1 == t.size() || t[i + 1].kind != SqlToken::Space)
            join.append(blank);
        t.remove(i);
        for (qsizetype k = 0; k < join.size(); ++k)
            t.insert(i + k, join[k]);
    }
}

} // namespace

SqlTokens withOrderedJoins(const SqlTokens& tokens)
{
    // Hints are rare: the tokens are copied only for a text that has one.
    const auto hasHint = [](const SqlToken& tok) {
        return tok.kind == SqlToken::Comment && tok.text.size() > 2 && tok.text[2] == u'+';
    };
    if (std::none_of(tokens.begin(), tokens.end(), hasHint))
        return tokens;
    // The tokens of the text the rewrites before wrote, which are the ones a second translation
    // reads: the walk must find the clause a second translation finds, or it would rewrite again.
    SqlTokens out = tokenizeSql(joinTokens(tokens));
    const SqlTokens& read = out;
    for (qsizetype i = 0; i < read.size(); ++i) {
        if (!read[i].isWord(QLatin1String("SELECT")))
            continue;
        qsizetype hint = i + 1;
        while (hint < read.size() && read[hint].kind == SqlToken::Space)
            ++hint;
        if (hint >= read.size() || !isOrderedHint(read[hint]))
            continue;
        const qsizetype from = fromOfSelect(out, hint + 1);
        if (from >= 0)
            orderJoins(out, from + 1);
    }
    return out;
}

} // namespace r14::db
