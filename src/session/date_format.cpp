/*
 * Converts dates to and from text through one shared pattern that the setter replaces.
 */
#include "session/date_format.h"

#include <QLocale>

namespace r14::session {

namespace {

QString& format()
{
    // The locale is read once, on first use; later locale changes don't alter it.
    static QString value = QLocale().dateFormat(QLocale::ShortFormat);
    return value;
}

} // namespace

void setShortDateFormat(const QString& qtPattern)
{
    format() = qtPattern;
}

QString dateToText(const QDate& date)
{
    return date.toString(format());
}

QDate textToDate(const QString& text)
{
    return QDate::fromString(text, format());
}

} // namespace r14::session
