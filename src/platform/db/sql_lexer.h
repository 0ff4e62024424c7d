#pragma once
// A small tokenizer for Oracle SQL and PL/SQL call text. It exists so that parameter parsing and
// the SQLite translation never look inside string literals, quoted identifiers or comments.
// Every character of the input belongs to exactly one token, so joining the token texts gives
// the input back.

#include <QList>
#include <QString>

namespace r14::db {

struct SqlToken
{
    enum Kind {
        Space,        // blanks and line breaks
        Comment,      // -- to end of line, or /* ... */
        String,       // '...' with '' as an embedded quote
        QuotedIdent,  // "..." with "" as an embedded quote
        Ident,        // letters, digits, _, $ and #, not starting with a digit
        Number,       // digits with an optional fraction and exponent
        Param,        // :NAME or :1 (the text holds the colon)
        Punct,        // any other character, or one of the pairs := || <= >= <> !=
    };

    Kind kind = Punct;
    QString text;

    bool isSignificant() const { return kind != Space && kind != Comment; }
    bool isPunct(QLatin1String p) const { return kind == Punct && text == p; }
    bool isPunct(QChar c) const { return kind == Punct && text.size() == 1 && text[0] == c; }
    // An identifier equal to `word` without regard to case.
    bool isWord(QLatin1String word) const
    {
        return kind == Ident && text.compare(word, Qt::CaseInsensitive) == 0;
    }
    // The parameter name without its colon.
    QString paramName() const { return text.mid(1); }
    // A text or quoted name whose closing quote is missing: the lexer ends such a run at the
    // end of the input.
    bool isUnterminated() const;
};

// Whether `c` carries a name on after its first character (letters, digits, _, $ and #).
bool isIdentChar(QChar c);

using SqlTokens = QList<SqlToken>;

SqlTokens tokenizeSql(const QString& text);
QString joinTokens(const SqlTokens& tokens);

} // namespace r14::db
