#pragma once
// Display formats of field texts and totals.
//
// Numbers: up to three sections "positive;negative;zero". In a section, '0' is a digit that is
// always printed, '#' a digit printed only when significant, ',' anywhere in the integer part
// turns on thousands grouping, '.' marks the decimals; any other character (or text in quotes)
// is copied. The running locale supplies the separators, so "#,0.000;-#,0.000" gives
// "1.234,567" and "-0,500" under pt_BR. With one section a negative value gets a leading '-'.
//
// Dates: d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss; "mm" right after an hour is minutes, so
// "dd/mm/yyyy hh:mm" reads as day/month/year hour:minute.
//
// Values without a format print as stored: texts as they are, whole numbers plainly, other
// numbers with the locale's decimal separator, dates as dd/mm/yyyy (with the time when set).

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

namespace r14::report {

QString formatNumber(double value, const QString& format, const QLocale& locale = QLocale());
QString formatDateTime(const QDateTime& value, const QString& format);
// A value as a DB text, DB calc or system variable prints it. blankWhenZero prints nothing for
// a numeric zero.
QString formatValue(const QVariant& value, const QString& format, bool blankWhenZero,
                    const QLocale& locale = QLocale());

} // namespace r14::report
