#pragma once
// Oracle's ORDERED hint on the embedded database. `SELECT /*+ ORDERED */` (or `--+ ORDERED`)
// asks Oracle to join the tables in the order the SELECT's FROM clause lists them. SQLite's
// planner keeps the written order of two tables only when they are joined with CROSS JOIN,
// which is otherwise an inner join: so in the FROM clause of a SELECT with the hint, at that
// clause's own level, INNER JOIN is written CROSS JOIN and the comma of a list CROSS JOIN. The
// rows are the same; only the plan follows the text. Outer joins keep their order already; a
// JOIN written without INNER is left as it stands, as is every SELECT without the hint, and
// the hint comment itself.
//
// The report asks for it on the embedded database, in its own-slaughter branches: the
// planner's estimates start them from the stock entries without a receipt item (nearly every
// entry, which the statistics cannot tell apart from one), where the written order goes from
// the line's company to its carcasses and their quarters.

#include "platform/db/sql_lexer.h"

namespace r14::db {

SqlTokens withOrderedJoins(const SqlTokens& tokens);

} // namespace r14::db
