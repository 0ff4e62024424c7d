#include "platform/db/oracle_translator.h"

#include "platform/db/db_error.h"

#include <QSet>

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

QString quoteLiteral(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'\'', QLatin1String("''"));
    return u'\'' + escaped + u'\'';
}

QString unquoteIdent(const SqlToken& tok)
{
    if (tok.kind != SqlToken::QuotedIdent)
        return tok.text;
    QString inner = tok.text.mid(1, tok.text.size() - 2);
    inner.replace(QLatin1String("\"\""), QLatin1String("\""));
    return inner;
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

qsizetype matchBackward(const Tokens& t, qsizetype close)
{
    int depth = 0;
    for (qsizetype i = close; i >= 0; --i) {
        if (t[i].isPunct(u')'))
            ++depth;
        else if (t[i].isPunct(u'(') && --depth == 0)
            return i;
    }
    return -1;
}

qsizetype matchCaseForward(const Tokens& t, qsizetype caseIdx)
{
    int depth = 0;
    for (qsizetype i = caseIdx; i < t.size(); ++i) {
        if (t[i].isWord(QLatin1String("CASE")))
            ++depth;
        else if (t[i].isWord(QLatin1String("END")) && --depth == 0)
            return i;
    }
    return -1;
}

qsizetype matchCaseBackward(const Tokens& t, qsizetype endIdx)
{
    int depth = 0;
    for (qsizetype i = endIdx; i >= 0; --i) {
        if (t[i].isWord(QLatin1String("END")))
            ++depth;
        else if (t[i].isWord(QLatin1String("CASE")) && --depth == 0)
            return i;
    }
    return -1;
}

bool isName(const SqlToken& tok)
{
    return (tok.kind == SqlToken::Ident && !isKeyword(tok)) || tok.kind == SqlToken::QuotedIdent;
}

// First token of a dotted name that ends at `i`.
qsizetype dottedStart(const Tokens& t, qsizetype i)
{
    for (;;) {
        const qsizetype dot = prevSig(t, i);
        if (dot < 0 || !t[dot].isPunct(u'.'))
            return i;
        const qsizetype part = prevSig(t, dot);
        if (part < 0 || !isName(t[part]))
            return i;
        i = part;
    }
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

// The operand of || that ends at token `i`: a literal, a parameter, a dotted name, a function
// call, a parenthesised expression or a CASE expression. -1 when there is none.
qsizetype operandStart(const Tokens& t, qsizetype i)
{
    if (i < 0)
        return -1;
    const SqlToken& tok = t[i];
    if (tok.isPunct(u')')) {
        const qsizetype open = matchBackward(t, i);
        if (open < 0)
            return -1;
        const qsizetype fn = prevSig(t, open);
        return fn >= 0 && isName(t[fn]) ? dottedStart(t, fn) : open;
    }
    if (tok.isWord(QLatin1String("END")))
        return matchCaseBackward(t, i);
    if (isName(tok))
        return dottedStart(t, i);
    if (tok.kind == SqlToken::String || tok.kind == SqlToken::Number || tok.kind == SqlToken::Param
        || tok.isWord(QLatin1String("NULL")))
        return i;
    return -1;
}

qsizetype operandEnd(const Tokens& t, qsizetype i)
{
    if (i >= t.size())
        return -1;
    if (t[i].isPunct(u'-') || t[i].isPunct(u'+'))
        i = nextSig(t, i);
    if (i >= t.size())
        return -1;
    const SqlToken& tok = t[i];
    if (tok.isPunct(u'('))
        return matchForward(t, i);
    if (tok.isWord(QLatin1String("CASE")))
        return matchCaseForward(t, i);
    if (isName(tok)) {
        const qsizetype end = dottedEnd(t, i);
        const qsizetype after = nextSig(t, end);
        if (after < t.size() && t[after].isPunct(u'('))
            return matchForward(t, after);
        return end;
    }
    if (tok.kind == SqlToken::String || tok.kind == SqlToken::Number || tok.kind == SqlToken::Param
        || tok.isWord(QLatin1String("NULL")))
        return i;
    return -1;
}

[[noreturn]] void missingExpression()
{
    throw DbError(QStringLiteral("ORA-00936: missing expression"));
}

// a || b || c -> ORA_CONCAT(a, b, c), innermost and leftmost first.
Tokens rewriteConcat(Tokens t)
{
    for (;;) {
        qsizetype op = -1;
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t[i].isPunct(QLatin1String("||"))) {
                op = i;
                break;
            }
        }
        if (op < 0)
            return t;
        const qsizetype start = operandStart(t, prevSig(t, op));
        if (start < 0)
            missingExpression();
        QList<Tokens> operands{t.mid(start, prevSig(t, op) + 1 - start)};
        qsizetype end = -1;
        for (;;) {
            const qsizetype from = nextSig(t, op);
            end = operandEnd(t, from);
            if (end < 0)
                missingExpression();
            operands.append(t.mid(from, end + 1 - from));
            op = nextSig(t, end);
            if (op >= t.size() || !t[op].isPunct(QLatin1String("||")))
                break;
        }
        Tokens call{{SqlToken::Ident, QStringLiteral("ORA_CONCAT")}, punct("(")};
        for (qsizetype k = 0; k < operands.size(); ++k) {
            if (k > 0)
                call << punct(",") << SqlToken{SqlToken::Space, QStringLiteral(" ")};
            call << operands[k];
        }
        call << punct(")");
        t = t.mid(0, start) + call + t.mid(end + 1);
    }
}

// Names, keywords and literals, token by token.
Tokens rewriteNames(const Tokens& t, const QString& userName)
{
    Tokens out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const SqlToken& tok = t[i];
        if (tok.kind == SqlToken::String && tok.text == QLatin1String("''")) {
            out.append({SqlToken::Ident, QStringLiteral("NULL")});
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
                if (t[k].isSignificant() && !t[k].isPunct(u'.'))
                    parts.append(unquoteIdent(t[k]).toUpper());
            }
            if (parts.size() >= 3 || callFollows) {
                out.append({SqlToken::Ident, parts.join(QLatin1String("__"))});
                if (!callFollows)
                    out << punct("(") << punct(")");
            } else {
                out.append({SqlToken::QuotedIdent, u'"' + parts.join(u'.') + u'"'});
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

Tokens significant(const Tokens& t)
{
    Tokens out;
    for (const SqlToken& tok : t) {
        if (tok.isSignificant())
            out.append(tok);
    }
    return out;
}

// SET ROLE name [IDENTIFIED BY password]
Tokens translateSetRole(const Tokens& sig)
{
    if (sig.size() < 3 || !(sig[2].kind == SqlToken::Ident || sig[2].kind == SqlToken::QuotedIdent))
        throw DbError(QStringLiteral("ORA-00987: missing or invalid username(s)"));
    const QString role = sig[2].kind == SqlToken::Ident ? sig[2].text.toUpper() : unquoteIdent(sig[2]);
    QString password = QStringLiteral("NULL");
    if (sig.size() >= 5 && sig[3].isWord(QLatin1String("IDENTIFIED")) && sig[4].isWord(QLatin1String("BY"))) {
        if (sig.size() < 6 || sig[5].isPunct(u';'))
            throw DbError(QStringLiteral("ORA-00988: missing or invalid password(s)"));
        password = quoteLiteral(unquoteIdent(sig[5]));
    }
    return tokenizeSql(QStringLiteral("SELECT ORA_SET_ROLE(%1, %2)").arg(quoteLiteral(role), password));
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

SqlTokens translateOracleToSqlite(const SqlTokens& tokens, const QString& userName)
{
    const Tokens sig = significant(tokens);
    if (sig.size() >= 2 && sig[0].isWord(QLatin1String("SET")) && sig[1].isWord(QLatin1String("ROLE")))
        return translateSetRole(sig);
    if (!sig.isEmpty() && (sig[0].isWord(QLatin1String("BEGIN")) || sig[0].isWord(QLatin1String("DECLARE")))) {
        if (sig[0].isWord(QLatin1String("DECLARE")))
            unsupportedBlock();
        return rewriteConcat(translateBlock(tokens, userName));
    }
    return rewriteConcat(rewriteNames(tokens, userName));
}

QString translateOracleToSqlite(const QString& sql, const QString& userName)
{
    return joinTokens(translateOracleToSqlite(tokenizeSql(sql), userName));
}

} // namespace r14::db
