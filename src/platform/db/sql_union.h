#pragma once
// The parts of a statement that reads a UNION ALL whole, so that they can be read apart (on two
// sessions side by side) and put together again.
//
// Only the plain form is split: SELECT * FROM ( q1 UNION ALL q2 ... ), nothing after the closing
// parenthesis but comments. Each part is SELECT * FROM ( qi ), the rest of the text (comments,
// line breaks) kept as it was, so that the parts' rows, read in order one after the other, are
// the statement's rows in the order the embedded database gives them: it reads a compound
// without ORDER BY one branch after the other. A WITH, an ORDER BY or LIMIT of the compound,
// UNION, INTERSECT or EXCEPT anywhere at its level: no parts (they would change the rows).

#include "platform/db/sql_lexer.h"

#include <QStringList>

#include <optional>

namespace r14::db {

// The parts, in order; empty when the text is not of the plain form or has one branch.
QStringList unionAllParts(const QString& text);

// The statement without its outer SELECT * FROM ( ... ) when what it reads is one SELECT or a
// UNION ALL of the plain form above: on the embedded database the same rows in the same order,
// without copying each row through the co-routine that reads a subquery it cannot flatten (a
// DISTINCT one, or a compound of them). Comments before the SELECT and after the parenthesis
// stay; any other text comes back as it was.
SqlTokens withoutOuterSelectAll(const SqlTokens& tokens);

// The statement without the DISTINCT of its one SELECT: SELECT DISTINCT ... alone, with no
// compound, ORDER BY or LIMIT at its own level (which would make the rows depend on the
// DISTINCT having run first), for a reader that makes the rows distinct itself
// (distinct_rows.h). std::nullopt for any other text.
std::optional<SqlTokens> withoutDistinct(const SqlTokens& tokens);

} // namespace r14::db
