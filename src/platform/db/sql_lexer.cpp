/*
 * Cuts a statement into tokens in one pass from left to right, without rejecting any input. The
 * first character, with at most one more, picks the token's kind; that branch finds the end, and
 * the next token starts there. Quoted runs share one scanner, which a token later uses again on
 * its own text to tell whether its closing quote was there.
 */
#include "platform/db/sql_lexer.h"

namespace r14::db {

namespace {

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

// Index just past a quoted run that starts at `from` with `quote`; a doubled quote is part of
// the run. An unterminated run ends at the end of the text; `terminated` says which it was.
qsizetype skipQuoted(const QString& s, qsizetype from, QChar quote, bool* terminated = nullptr)
{
    qsizetype i = from + 1;
    while (i < s.size()) {
        if (s[i] == quote) {
            // In 'it''s' the quotes at 3 and 4 are passed as a pair, and the one at 6 closes the
            // run, giving 7.
            if (i + 1 < s.size() && s[i + 1] == quote) {
                i += 2;
                continue;
            }
            if (terminated)
                *terminated = true;
            return i + 1;
        }
        ++i;
    }
    if (terminated)
        *terminated = false;
    return s.size();
}

} // namespace

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

bool SqlToken::isUnterminated() const
{
    // The empty check guards text[0]. Looking at the last character would not do: 'a'' ends in a
    // quote, yet that quote belongs to a doubled pair.
    if ((kind != String && kind != QuotedIdent) || text.isEmpty())
        return false;
    bool terminated = false;
    skipQuoted(text, 0, text[0], &terminated);
    return !terminated;
}

SqlTokens tokenizeSql(const QString& s)
{
    SqlTokens tokens;
    qsizetype i = 0;
    const qsizetype n = s.size();
    // Every branch must pass an end beyond i, or the loop would not finish.
    auto push = [&](SqlToken::Kind kind, qsizetype end) {
        tokens.append({kind, s.mid(i, end - i)});
        i = end;
    };
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (c.isSpace()) {
            qsizetype j = i + 1;
            while (j < n && s[j].isSpace())
                ++j;
            push(SqlToken::Space, j);
        } else if (c == u'-' && next == u'-') {
            // The line break stays outside the comment and starts the next Space token.
            qsizetype j = s.indexOf(u'\n', i);
            push(SqlToken::Comment, j < 0 ? n : j);
        } else if (c == u'/' && next == u'*') {
            qsizetype j = s.indexOf(QLatin1String("*/"), i + 2);
            push(SqlToken::Comment, j < 0 ? n : j + 2);
        } else if (c == u'\'') {
            push(SqlToken::String, skipQuoted(s, i, c));
        } else if (c == u'"') {
            push(SqlToken::QuotedIdent, skipQuoted(s, i, c));
        } else if (c == u':' && next != QChar() && isIdentChar(next)) {
            qsizetype j = i + 1;
            while (j < n && isIdentChar(s[j]))
                ++j;
            push(SqlToken::Param, j);
        } else if (isIdentStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isIdentChar(s[j]))
                ++j;
            push(SqlToken::Ident, j);
        } else if (c.isDigit() || (c == u'.' && next.isDigit())) {
            qsizetype j = i;
            while (j < n && s[j].isDigit())
                ++j;
            // A dot followed by another dot is not a fraction, so 1..10 starts with the number 1.
            if (j < n && s[j] == u'.' && !(j + 1 < n && s[j + 1] == u'.')) {
                ++j;
                while (j < n && s[j].isDigit())
                    ++j;
            }
            if (j < n && (s[j] == u'e' || s[j] == u'E')) {
                // k looks ahead, and j moves only once a digit is found: 2e-5 is one number, while
                // 1em gives 1 and then em.
                qsizetype k = j + 1;
                if (k < n && (s[k] == u'+' || s[k] == u'-'))
                    ++k;
                if (k < n && s[k].isDigit()) {
                    while (k < n && s[k].isDigit())
                        ++k;
                    j = k;
                }
            }
            push(SqlToken::Number, j);
        } else {
            static const char* const pairs[] = {":=", "||", "<=", ">=", "<>", "!=", "=>"};
            qsizetype len = 1;
            for (const char* p : pairs) {
                if (c == QLatin1Char(p[0]) && next == QLatin1Char(p[1])) {
                    len = 2;
                    break;
                }
            }
            push(SqlToken::Punct, i + len);
        }
    }
    return tokens;
}

QString joinTokens(const SqlTokens& tokens)
{
    QString out;
    for (const SqlToken& t : tokens)
        out += t.text;
    return out;
}

} // namespace r14::db
