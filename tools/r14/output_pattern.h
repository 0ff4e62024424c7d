#pragma once
// Output names made from the run's values, so that one timer entry writes a new file each
// day: `-o 'archive/R14-{line}-{from}-{to}.pdf'`.
//
// Placeholders stand only in the file's own name, never in its folder, and a value that could
// leave that name ("/", "\", "." or "..", a NUL) is refused: whatever the values, the file
// lands in the folder the pattern names. "{{" and "}}" write a brace. A name without
// placeholders is returned as it is.

#include <QMap>
#include <QString>

namespace r14::tool {

// Throws UsageError for an unknown or unclosed placeholder, one in the folder part, or a
// value that is not a plain piece of a file name.
QString expandOutputPattern(const QString& pattern, const QMap<QString, QString>& values);

} // namespace r14::tool
