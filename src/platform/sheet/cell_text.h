#pragma once
// A text as a spreadsheet cell holds it whole: characters the sheet's XML cannot carry become
// U+FFFD as in every output (text::replaceUnwritable), so that a NUL inside a database text no
// longer ends the cell and no file comes out invalid. A literal "_xHHHH_" has its underscore
// written as "_x005F_": spreadsheets read "_xHHHH_" in a cell as the character U+HHHH, and the
// text is to show as it was written.

#include <QString>

namespace r14::sheet {

QString cellText(const QString& text);

} // namespace r14::sheet
