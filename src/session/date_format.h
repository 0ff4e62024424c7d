#pragma once
// The library's default short date format: what every date-to-text and text-to-date
// conversion of the library uses unless it names its own format. The library sets it to
// "dd/mm/yyyy" when it loads; it is the library's own setting and leaves the host's locale
// untouched. Before that it follows the locale's short format.

#include <QDate>
#include <QString>

namespace r14::session {

// In Qt's pattern letters ("dd/MM/yyyy" for the library's "dd/mm/yyyy").
void setShortDateFormat(const QString& qtPattern);

QString dateToText(const QDate& date);
// An invalid QDate when the text does not match the format.
QDate textToDate(const QString& text);

} // namespace r14::session
