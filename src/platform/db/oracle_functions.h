#pragma once
// SQL functions with Oracle's results, registered on an SQLite connection:
// DECODE, NVL, TO_CHAR, TO_NUMBER, TO_DATE, TRIM (one argument), SUBSTR, UPPER and LOWER of
// every letter, ORA_CONCAT (what the translator makes of ||) and SYSDATE() (local clock, whole
// seconds; the embedded host database may register its own afterwards), and ORA_DATE_COMPARAND
// (what the translator makes of a date text compared with a value). LIKE is Oracle's:
// case-sensitive. LIKE, UPPER, LOWER and || see a stored date as its DD/MM/YYYY text.
// The empty text counts as NULL everywhere, as Oracle has no empty string; dates are the
// storage text "YYYY-MM-DD HH:MM:SS". Errors are raised as "ORA-nnnnn: text".

struct sqlite3;

namespace r14::db {

// Registers the functions; must run again after every (re)open, a new handle has none.
// Returns false when SQLite refused one of them.
bool registerOracleFunctions(sqlite3* db);

} // namespace r14::db
