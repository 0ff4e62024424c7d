#pragma once
// The characters of a database text that not every output of the report can hold: a
// spreadsheet's XML carries no NUL nor other control character but tab, line feed and carriage
// return, no U+FFFE or U+FFFF and no surrogate without its pair. Each becomes U+FFFD, the
// replacement character, in the PDF, the CSV and the spreadsheet alike, so that one text reads
// the same in all of them, keeps its length, and a NUL no longer ends it anywhere.

#include <QString>

namespace r14::text {

bool hasUnwritable(const QString& text);
// `text` with each such character replaced; `text` itself when it has none.
QString replaceUnwritable(const QString& text);

} // namespace r14::text
