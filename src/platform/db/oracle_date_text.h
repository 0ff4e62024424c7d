#pragma once
// Where Oracle turns a date into text, and text into a date, on its own.
//
// Oracle writes a DATE as text in the session's date format (DD/MM/YYYY here, set at logon)
// wherever text is wanted: LIKE, UPPER and LOWER, concatenation. In a comparison with a date
// (=, <, BETWEEN ...) it reads the text as a date instead. The embedded database stores dates
// as text "YYYY-MM-DD HH:MM:SS" and derived columns carry no declared type, so a date is
// recognised by the stored text's shape, as the value conversion does.

#include <string>
#include <string_view>

#include <QString>

namespace r14::db {

// The session's text of a stored date ("2026-12-05 08:30:00" -> "05/12/2026") appended to
// `out`; false (and `out` untouched) when `stored` is not in a storage shape.
bool appendSessionDateText(std::string_view stored, std::string& out);

// The value a text literal stands for when compared with `other`: when `other` is a stored
// date and `literal` reads as a date in the session format, the literal's date in the same
// storage shape as `other`; otherwise the literal itself. False when nothing changes.
bool dateComparand(std::string_view other, const QString& literal, std::string& out);

// True for a literal text that the session's date format reads ("5/12/2026", "05/12/2026").
bool looksLikeSessionDate(const QString& text);

// Oracle's LIKE: case-sensitive, % any run of characters, _ exactly one, `escape` (when not
// null) makes the next % or _ or itself literal; throws DbError ORA-01424 for an escape
// character followed by anything else.
bool oracleLike(const QString& value, const QString& pattern, QChar escape);

} // namespace r14::db
