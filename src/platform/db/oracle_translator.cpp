#include "platform/db/oracle_translator.h"

#include "platform/db/db_error.h"
#include "platform/db/oracle_date_text.h"
#include "platform/db/ordered_joins.h"
#include "platform/text/secret_text.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace r14::db {

namespace {

using Tokens = SqlTokens;

qsizetype nextSig(const Tokens& t, qsizetype i)
{
    ++i;
    while (i < t.size() && !t[i].isSignificant())
        ++i;
    return i;
}

qsizetype prevSig(const Tokens& t, qsizetype i)
{
    --i;
    while (i >= 0 && !t[i].isSignificant())
        --i;
    return i;
}

bool isSchema(const SqlToken& tok)
{
    return tok.kind == SqlToken::Ident && hostSchemas().contains(tok.text.toUpper());
}

SqlToken punct(const char* text)
{
    return {SqlToken::Punct, QString::fromLatin1(text)};
}

// `text` between `quote`s, each quote inside doubled. Written into one buffer: the text may be
// a password, and no intermediate copy of it is left to be freed.
QString quoted(const QString& text, QChar quote)
{
    QString result;
    result.reserve(text.size() + text.count(quote) + 2);
    result += quote;
    for (const QChar c : text) {
        result += c;
        if (c == quote)
            result += quote;
    }
    result += quote;
    return result;
}

QString quoteLiteral(const QString& text)
{
    return quoted(text, u'\'');
}

QString unquoteIdent(const SqlToken& tok)
{
    if (tok.kind != SqlToken::QuotedIdent)
        return tok.text;
    QString inner = tok.text.mid(1, tok.text.size() - 2);
    inner.replace(QLatin1String("\"\""), QLatin1String("\""));
    return inner;
}

// SQLite would read "" as an empty text; Oracle refuses it.
void refuseZeroLengthName(const SqlToken& tok)
{
    if (tok.kind == SqlToken::QuotedIdent && tok.text == QLatin1String("\"\""))
        throw DbError(QStringLiteral("ORA-01741: illegal zero-length identifier"));
}

// A word written where a token of another kind stood (NULL for '') would run into a name,
// number or mark of a name ($, #) written against that token, and after a colon it would
// become a bind parameter (":''" must not read ":NULL"): a blank keeps them apart.
// `before`: the token at `i` comes before the word (its last character meets the word).
bool runsInto(const Tokens& t, qsizetype i, bool before)
{
    if (i < 0 || i >= t.size() || t[i].text.isEmpty())
        return false;
    if (before && t[i].text.back() == u':')
        return true;
    return isIdentChar(before ? t[i].text.back() : t[i].text.front());
}

// Whether a bind parameter stands among the tokens [from, to). The translation must never drop
// one (the statement would no longer bind what its caller gave): a rewrite that writes only
// some of its tokens refuses a text that holds one elsewhere.
bool holdsParameter(const Tokens& t, qsizetype from, qsizetype to)
{
    return std::any_of(t.begin() + from, t.begin() + to,
                       [](const SqlToken& tok) { return tok.kind == SqlToken::Param; });
}

// Words that may stand before "(" without being a function name.
bool isKeyword(const SqlToken& tok)
{
    static const QSet<QString> words = {
        "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "IN", "EXISTS", "WHEN", "THEN", "ELSE",
        "CASE", "END", "ON", "AS", "BY", "HAVING", "UNION", "ALL", "DISTINCT", "IS", "LIKE",
        "BETWEEN", "ORDER", "GROUP", "JOIN", "INTO", "VALUES", "SET", "ANY", "SOME", "PRIOR",
        "RETURN", "MINUS", "INTERSECT", "EXCEPT", "USING", "WITH", "LEFT", "RIGHT", "INNER",
        "OUTER", "CROSS", "FULL", "ESCAPE",
    };
    return tok.kind == SqlToken::Ident && words.contains(tok.text.toUpper());
}

// Index of the parenthesis that closes the one at `open`, or -1.
qsizetype matchForward(const Tokens& t, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < t.size(); ++i) {
        if (t[i].isPunct(u'('))
            ++depth;
        else if (t[i].isPunct(u')') && --depth == 0)
            return i;
    }
    return -1;
}

bool isName(const SqlToken& tok)
{
    return (tok.kind == SqlToken::Ident && !isKeyword(tok)) || tok.kind == SqlToken::QuotedIdent;
}

qsizetype dottedEnd(const Tokens& t, qsizetype i)
{
    for (;;) {
        const qsizetype dot = nextSig(t, i);
        if (dot >= t.size() || !t[dot].isPunct(u'.'))
            return i;
        const qsizetype part = nextSig(t, dot);
        if (part >= t.size() || !isName(t[part]))
            return i;
        i = part;
    }
}

[[noreturn]] void missingExpression()
{
    throw DbError(QStringLiteral("ORA-00936: missing expression"));
}

// a || b || c -> ORA_CONCAT(a, b, c).
//
// One pass over the tokens. The significant tokens of each nesting level (the statement, a
// parenthesis, a CASE ... END) are gathered into items, a nested level becoming one item of
// the level around it; an operand of || is one item: a literal, a parameter, a dotted name,
// a function call, a parenthesised expression or a CASE expression (the right one may carry
// a sign). When a level closes, its chains are found among its items, and the rewrite is
// recorded as marks on the tokens (a call opens before the first operand, closes after the
// last, each || with the blanks around it becomes ", "), so no token is copied twice however
// deep the nesting goes.
class ConcatRewriter
{
public:
    ConcatRewriter(const Tokens& t, const QSet<QString>& dateTextParams)
        : m_t(t), m_dateTextParams(dateTextParams), m_marks(size_t(t.size()))
    {
    }

    Tokens run()
    {
        m_levels.push_back({});
        for (qsizetype i = 0; i < m_t.size(); ++i) {
            if (m_t[i].isSignificant())
                take(i);
        }
        abandonLevelsAbove(0);
        closeLevel();
        return output();
    }

private:
    struct Item
    {
        enum Kind { Name, Call, Group, Case, Literal, Other };
        Kind kind;
        qsizetype first, last;

        bool isOperand() const { return kind != Other; }
    };
    struct Level
    {
        std::vector<Item> items;
        qsizetype opener = -1; // the "(" or CASE; -1 for the statement
        // Where in the stack the innermost open "(" and CASE are, this level included; 0 for
        // none (the statement), so that a closer finds its level at once.
        size_t innermostParen = 0;
        size_t innermostCase = 0;
    };
    struct Mark
    {
        int opens = 0;  // ORA_CONCAT( before the token
        int closes = 0; // ) after it
        bool comma = false;
        bool dropped = false;
        // A date text compared with the operand at these tokens: ORA_DATE_COMPARAND(operand, text).
        qsizetype comparedFirst = -1, comparedLast = -1;
    };

    // Levels left open by an unbalanced text, above level `keep`: each one's own chains still
    // count; neither its opening token nor a name calling it is an operand around it.
    void abandonLevelsAbove(size_t keep)
    {
        while (m_levels.size() > keep + 1) {
            const Level open = closeLevel();
            std::vector<Item>& outer = m_levels.back().items;
            if (!outer.empty() && outer.back().kind == Item::Name && m_t[open.opener].isPunct(u'('))
                outer.back().kind = Item::Other;
            outer.push_back({Item::Other, open.opener, open.opener});
        }
    }

    void open(qsizetype i, bool paren)
    {
        const Level& outer = m_levels.back();
        Level level{{}, i, outer.innermostParen, outer.innermostCase};
        (paren ? level.innermostParen : level.innermostCase) = m_levels.size();
        m_levels.push_back(std::move(level));
    }

    void take(qsizetype i)
    {
        const SqlToken& tok = m_t[i];
        // "name." goes on with a name or "*"; Oracle refuses anything else, and what followed
        // the dot would become an operand here, its call written after the dangling "name.".
        if (const std::vector<Item>& items = m_levels.back().items; items.size() >= 2
            && items.back().kind == Item::Other && m_t[items.back().first].isPunct(u'.')
            && items[items.size() - 2].kind == Item::Name && !isName(tok) && !tok.isPunct(u'*'))
            missingExpression();
        const bool closesParen = tok.isPunct(u')');
        const bool closesCase = tok.isWord(QLatin1String("END"));
        const size_t level = closesParen ? m_levels.back().innermostParen
                           : closesCase  ? m_levels.back().innermostCase
                                         : 0;
        if (tok.isPunct(u'(') || tok.isWord(QLatin1String("CASE"))) {
            open(i, tok.isPunct(u'('));
        } else if (level > 0) {
            abandonLevelsAbove(level);
            const Level inner = closeLevel();
            std::vector<Item>& outer = m_levels.back().items;
            if (!closesParen)
                outer.push_back({Item::Case, inner.opener, i});
            else if (!outer.empty() && outer.back().kind == Item::Name)
                outer.back() = {Item::Call, outer.back().first, i};
            else
                outer.push_back({Item::Group, inner.opener, i});
        } else if (isName(tok)) {
            std::vector<Item>& items = m_levels.back().items;
            // a . b: the name goes on, as long as every part is a name.
            const size_t n = items.size();
            if (n >= 2 && m_t[items[n - 1].first].isPunct(u'.') && items[n - 2].kind == Item::Name) {
                items.pop_back();
                items.back().last = i;
            } else {
                items.push_back({Item::Name, i, i});
            }
        } else if (tok.kind == SqlToken::String || tok.kind == SqlToken::Number
                   || tok.kind == SqlToken::Param) {
            m_levels.back().items.push_back({Item::Literal, i, i});
        } else {
            m_levels.back().items.push_back({Item::Other, i, i});
        }
    }

    bool isConcat(const Item& item) const { return m_t[item.first].isPunct(QLatin1String("||")); }
    bool isSign(const Item& item) const
    {
        return item.kind == Item::Other && (m_t[item.first].isPunct(u'-') || m_t[item.first].isPunct(u'+'));
    }

    bool isArithmetic(const Item& item) const
    {
        if (item.kind != Item::Other || m_t[item.first].kind != SqlToken::Punct)
            return false;
        const QString& p = m_t[item.first].text;
        return p == QLatin1String("||") || p == QLatin1String("+") || p == QLatin1String("-")
            || p == QLatin1String("*") || p == QLatin1String("/");
    }
    bool isComparison(const Item& item) const
    {
        if (item.kind != Item::Other || m_t[item.first].kind != SqlToken::Punct)
            return false;
        static const QSet<QString> ops = {"=", "<", ">", "<=", ">=", "<>", "!="};
        return ops.contains(m_t[item.first].text);
    }
    bool isDateText(const Item& item) const
    {
        const SqlToken& tok = m_t[item.first];
        if (item.kind != Item::Literal)
            return false;
        if (tok.kind == SqlToken::Param)
            return m_dateTextParams.contains(tok.paramName().toUpper());
        return tok.kind == SqlToken::String && looksLikeSessionDate(tok.text.mid(1, tok.text.size() - 2));
    }
    // The operand at `k` when it stands alone between its neighbours (no arithmetic or ||
    // binds it to more), else null.
    const Item* loneOperand(const std::vector<Item>& items, size_t k) const
    {
        if (k >= items.size() || !items[k].isOperand())
            return nullptr;
        if (k > 0 && isArithmetic(items[k - 1]))
            return nullptr;
        if (k + 1 < items.size() && isArithmetic(items[k + 1]))
            return nullptr;
        return &items[k];
    }
    void compareDateText(const Item* text, const Item* operand)
    {
        if (!text || !operand || !isDateText(*text) || operand->kind == Item::Literal)
            return;
        m_marks[size_t(text->first)].comparedFirst = operand->first;
        m_marks[size_t(text->first)].comparedLast = operand->last;
    }

    // Oracle reads a text as a date where it is compared with a date: a date-shaped text
    // literal compared with one operand (=, <, ..., BETWEEN) is marked to be read against it.
    void markDateComparisons(const std::vector<Item>& items)
    {
        for (size_t k = 1; k + 1 < items.size(); ++k) {
            if (isComparison(items[k])) {
                compareDateText(loneOperand(items, k + 1), loneOperand(items, k - 1));
                compareDateText(loneOperand(items, k - 1), loneOperand(items, k + 1));
            } else if (m_t[items[k].first].isWord(QLatin1String("BETWEEN")) && k + 3 < items.size()
                       && m_t[items[k + 2].first].isWord(QLatin1String("AND"))) {
                const Item* operand = loneOperand(items, k - 1);
                compareDateText(loneOperand(items, k + 1), operand);
                compareDateText(loneOperand(items, k + 3), operand);
            }
        }
    }

    // Marks the chains and date comparisons of the innermost level and removes it.
    Level closeLevel()
    {
        Level level = std::move(m_levels.back());
        m_levels.pop_back();
        const std::vector<Item>& items = level.items;
        const size_t n = items.size();
        markDateComparisons(items);
        for (size_t k = 0; k < n; ++k) {
            if (!isConcat(items[k]))
                continue;
            if (k == 0 || !items[k - 1].isOperand())
                missingExpression();
            // An operand that begins after a dot that no name comes before ("f(x).a || b",
            // ". a || b"): Oracle refuses such a text, and the call written before the operand
            // would stand after the dot, where the next translation reads a name's part.
            if (k >= 2 && items[k - 2].kind == Item::Other && m_t[items[k - 2].first].isPunct(u'.'))
                missingExpression();
            ++m_marks[size_t(items[k - 1].first)].opens;
            qsizetype lastEnd = items[k - 1].last;
            while (k < n && isConcat(items[k])) {
                size_t right = k + 1;
                if (right < n && isSign(items[right]))
                    ++right;
                if (right >= n || !items[right].isOperand())
                    missingExpression();
                const qsizetype op = items[k].first;
                for (qsizetype j = lastEnd + 1; j < items[k + 1].first; ++j)
                    m_marks[size_t(j)].dropped = j != op;
                m_marks[size_t(op)].comma = true;
                lastEnd = items[right].last;
                k = right + 1;
            }
            ++m_marks[size_t(lastEnd)].closes;
            --k; // the loop's step must not pass over the item after the chain
        }
        return level;
    }

    Tokens output() const
    {
        Tokens out;
        out.reserve(m_t.size());
        write(out, 0, m_t.size() - 1);
        return out;
    }

    // A call's name written where a text or a group began: a blank keeps it apart from a word
    // written against that token ("WHERE'a' || b").
    static void writeCall(Tokens& out, const char* name)
    {
        if (runsInto(out, out.size() - 1, true))
            out << SqlToken{SqlToken::Space, QStringLiteral(" ")};
        out << SqlToken{SqlToken::Ident, QString::fromLatin1(name)} << punct("(");
    }

    void write(Tokens& out, qsizetype from, qsizetype to) const
    {
        for (qsizetype i = from; i <= to; ++i) {
            const Mark& mark = m_marks[size_t(i)];
            for (int k = 0; k < mark.opens; ++k)
                writeCall(out, "ORA_CONCAT");
            if (mark.comma) {
                out << punct(",") << SqlToken{SqlToken::Space, QStringLiteral(" ")};
            } else if (mark.comparedFirst >= 0) {
                // The operand is written twice; only a date text literal beside it causes that.
                writeCall(out, "ORA_DATE_COMPARAND");
                write(out, mark.comparedFirst, mark.comparedLast);
                out << punct(",") << SqlToken{SqlToken::Space, QStringLiteral(" ")} << m_t[i] << punct(")");
            } else if (!mark.dropped) {
                out << m_t[i];
            }
            for (int k = 0; k < mark.closes; ++k)
                out << punct(")");
        }
    }

    const Tokens& m_t;
    const QSet<QString>& m_dateTextParams;
    std::vector<Mark> m_marks;
    std::vector<Level> m_levels;
};

Tokens rewriteConcat(const Tokens& t, const QSet<QString>& dateTextParams = {})
{
    return ConcatRewriter(t, dateTextParams).run();
}

// Names, keywords and literals, token by token.
Tokens rewriteNames(const Tokens& t, const QString& userName)
{
    Tokens out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const SqlToken& tok = t[i];
        refuseZeroLengthName(tok);
        // Only a name follows a dot; a text there would read as a name after the rewrites below
        // ('' becomes NULL, and QORVA.NULL a quoted table name).
        if (tok.kind == SqlToken::String) {
            const qsizetype before = prevSig(t, i);
            if (before >= 0 && t[before].isPunct(u'.'))
                throw DbError(QStringLiteral(
                    "ORA-01747: invalid user.table.column, table.column, or column specification"));
        }
        if (tok.kind == SqlToken::String && tok.text == QLatin1String("''")) {
            const SqlToken blank{SqlToken::Space, QStringLiteral(" ")};
            if (runsInto(t, i - 1, true))
                out.append(blank);
            out.append({SqlToken::Ident, QStringLiteral("NULL")});
            if (runsInto(t, i + 1, false))
                out.append(blank);
            continue;
        }
        if (tok.kind != SqlToken::Ident) {
            out.append(tok);
            continue;
        }
        const qsizetype prev = prevSig(t, i);
        if (prev >= 0 && t[prev].isPunct(u'.')) {
            out.append(tok);
            continue;
        }
        const qsizetype end = dottedEnd(t, i);
        const qsizetype after = nextSig(t, end);
        const bool callFollows = after < t.size() && t[after].isPunct(u'(');
        if (isSchema(tok) && end > i) {
            QStringList parts;
            for (qsizetype k = i; k <= end; ++k) {
                refuseZeroLengthName(t[k]);
                if (t[k].isSignificant() && !t[k].isPunct(u'.'))
                    parts.append(unquoteIdent(t[k]).toUpper());
            }
            if (parts.size() >= 3 || callFollows) {
                // A quoted part may hold what no bare name can (a blank, a quote, a
                // parenthesis): the joined name is quoted then, or it would read as other tokens.
                const QString name = parts.join(QLatin1String("__"));
                const bool bare = std::all_of(name.begin(), name.end(), isIdentChar);
                out.append({bare ? SqlToken::Ident : SqlToken::QuotedIdent, bare ? name : quoted(name, u'"')});
                if (!callFollows)
                    out << punct("(") << punct(")");
            } else {
                out.append({SqlToken::QuotedIdent, quoted(parts.join(u'.'), u'"')});
            }
            i = end;
            continue;
        }
        if (tok.isWord(QLatin1String("SYSDATE")) && !callFollows)
            out << SqlToken{SqlToken::Ident, QStringLiteral("SYSDATE")} << punct("(") << punct(")");
        else if (tok.isWord(QLatin1String("USER")) && !callFollows)
            out.append({SqlToken::String, quoteLiteral(userName.toUpper())});
        else if (tok.isWord(QLatin1String("DUAL")))
            out << tokenizeSql(QStringLiteral("(SELECT 'X' AS DUMMY)"));
        else
            out.append(tok);
    }
    return out;
}

// The significant tokens; a quoted run without its closing quote is refused, as Oracle
// refuses it, before any rewrite reads its inside.
Tokens significant(const Tokens& t)
{
    Tokens out;
    for (const SqlToken& tok : t) {
        if (tok.kind == SqlToken::QuotedIdent && tok.isUnterminated())
            throw DbError(QStringLiteral("ORA-01740: missing double quote in identifier"));
        if (tok.kind == SqlToken::String && tok.isUnterminated())
            throw DbError(QStringLiteral("ORA-01756: quoted string not properly terminated"));
        if (tok.isSignificant())
            out.append(tok);
    }
    return out;
}

// SET ROLE name [IDENTIFIED BY password]
Tokens translateSetRole(const Tokens& sig)
{
    // Oracle binds nothing into this statement; the password is written into its text.
    if (holdsParameter(sig, 0, sig.size()))
        throw DbError(
            QStringLiteral("ORA-01027: bind variables not allowed for data definition operations"));
    if (sig.size() < 3 || !(sig[2].kind == SqlToken::Ident || sig[2].kind == SqlToken::QuotedIdent))
        throw DbError(QStringLiteral("ORA-00987: missing or invalid username(s)"));
    const QString role = sig[2].kind == SqlToken::Ident ? sig[2].text.toUpper() : unquoteIdent(sig[2]);
    QString password = QStringLiteral("NULL");
    if (sig.size() >= 5 && sig[3].isWord(QLatin1String("IDENTIFIED")) && sig[4].isWord(QLatin1String("BY"))) {
        if (sig.size() < 6 || sig[5].isPunct(u';'))
            throw DbError(QStringLiteral("ORA-00988: missing or invalid password(s)"));
        QString unquoted = unquoteIdent(sig[5]);
        password = quoteLiteral(unquoted);
        r14::text::wipeUnlessShared(unquoted); // the token's own text, when not quoted
    }
    // The password's copies made here are overwritten; the statement's tokens are the caller's.
    QString statement = QStringLiteral("SELECT ORA_SET_ROLE(%1, %2)").arg(quoteLiteral(role), password);
    Tokens out = tokenizeSql(statement);
    r14::text::wipeUnlessShared(password);
    r14::text::wipeUnlessShared(statement);
    return out;
}

[[noreturn]] void unsupportedBlock()
{
    throw DbError(QStringLiteral(
        "PL/SQL block not supported by the embedded database: only procedure calls are"));
}

// BEGIN call; call; END; -> SELECT f(...), g(...)
Tokens translateBlock(const Tokens& t, const QString& userName)
{
    // Body: everything between BEGIN and the last END.
    qsizetype begin = nextSig(t, -1);
    qsizetype endKw = -1;
    for (qsizetype i = t.size() - 1; i > begin; --i) {
        if (t[i].isWord(QLatin1String("END"))) {
            endKw = i;
            break;
        }
    }
    if (endKw < 0)
        unsupportedBlock();
    // Only the calls are written: a parameter after the block's end would be lost.
    if (holdsParameter(t, endKw, t.size()))
        unsupportedBlock();
    Tokens calls;
    qsizetype i = nextSig(t, begin);
    while (i < endKw) {
        if (t[i].isPunct(u';')) {
            i = nextSig(t, i);
            continue;
        }
        if (t[i].kind != SqlToken::Ident)
            unsupportedBlock();
        const qsizetype nameEnd = dottedEnd(t, i);
        QStringList parts;
        for (qsizetype k = i; k <= nameEnd; ++k) {
            if (t[k].isSignificant() && !t[k].isPunct(u'.'))
                parts.append(unquoteIdent(t[k]));
        }
        qsizetype next = nextSig(t, nameEnd);
        Tokens args{punct("("), punct(")")};
        if (next < endKw && t[next].isPunct(u'(')) {
            const qsizetype close = matchForward(t, next);
            if (close < 0 || close > endKw)
                unsupportedBlock();
            args = rewriteNames(t.mid(next, close + 1 - next), userName);
            next = nextSig(t, close);
        }
        if (next < endKw && !t[next].isPunct(u';'))
            unsupportedBlock();
        if (!calls.isEmpty())
            calls << punct(",") << SqlToken{SqlToken::Space, QStringLiteral(" ")};
        calls << SqlToken{SqlToken::Ident, sqliteFunctionName(parts.join(u'.'))} << args;
        i = next;
    }
    if (calls.isEmpty())
        unsupportedBlock();
    return tokenizeSql(QStringLiteral("SELECT ")) + calls;
}

} // namespace

const QStringList& hostSchemas()
{
    static const QStringList schemas = {
        QStringLiteral("QORVA"),     QStringLiteral("QORVA_VEN"), QStringLiteral("QORVA_PCP"),
        QStringLiteral("QORVA_FIN"), QStringLiteral("QORVA_FIS"), QStringLiteral("QORVA_PEC"),
        QStringLiteral("QORVA_MAT"),
    };
    return schemas;
}

QString sqliteFunctionName(const QString& dottedName)
{
    return dottedName.toUpper().replace(u'.', QLatin1String("__"));
}

SqlTokens translateOracleToSqlite(const SqlTokens& tokens, const QString& userName,
                                  const QSet<QString>& dateTextParams)
{
    const Tokens sig = significant(tokens);
    if (sig.size() >= 2 && sig[0].isWord(QLatin1String("SET")) && sig[1].isWord(QLatin1String("ROLE")))
        return translateSetRole(sig);
    if (!sig.isEmpty() && (sig[0].isWord(QLatin1String("BEGIN")) || sig[0].isWord(QLatin1String("DECLARE")))) {
        if (sig[0].isWord(QLatin1String("DECLARE")))
            unsupportedBlock();
        return rewriteConcat(translateBlock(tokens, userName));
    }
    // The join order last, on the text the other rewrites wrote: the concatenation's calls
    // close what an unbalanced text leaves open, and the FROM clause is where they put it.
    return withOrderedJoins(rewriteConcat(rewriteNames(tokens, userName), dateTextParams));
}

QString translateOracleToSqlite(const QString& sql, const QString& userName)
{
    return joinTokens(translateOracleToSqlite(tokenizeSql(sql), userName));
}

} // namespace r14::db
