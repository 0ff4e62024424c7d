#pragma once
// Oracle's conversions between numbers, dates and text, as the embedded database's functions
// need them. Every failure throws DbError with Oracle's message ("ORA-01722: invalid number").
//
// Date formats: YYYY, YY, MM, DD, HH24, HH12/HH, MI, SS, with any punctuation, blanks and
// "quoted text" between them; letters are matched without regard to case. Number formats:
// 0 and 9 digit positions, '.'/D and ','/G separators, an optional FM prefix; the result keeps
// one leading position for the sign, blank for positive numbers (TO_CHAR(123, '0000') is
// " 0123"), and is all '#' when the number does not fit.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <string>
#include <string_view>

namespace r14::db {

// The fields of a date as its text holds them (no time zone: Oracle dates have none).
struct DateParts
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Reads the storage shapes "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS" (or with a 'T') from
// UTF-8 bytes without building a QDateTime; false for any other text or an impossible date.
bool storageDateParts(std::string_view text, DateParts& parts);

// A date format read once, so that a function formatting every row of a result does not
// read its format again for each. Throws DbError (ORA-01821) for an unknown element.
class DateFormat
{
public:
    struct Element
    {
        enum Field { Literal, Year4, Year2, Month, Day, Hour24, Hour12, Minute, Second };
        Field field = Literal;
        QString literal;
        QByteArray utf8; // the literal as append() writes it
    };

    explicit DateFormat(const QString& format);
    const QList<Element>& elements() const { return m_elements; }
    // Appends the date in this format (UTF-8) to `out`.
    void append(std::string& out, const DateParts& date) const;
    QString format(const QDateTime& value) const;

private:
    QList<Element> m_elements;
};

// A number format read once (see DateFormat). Throws DbError (ORA-01481) when invalid.
class NumberFormat
{
public:
    explicit NumberFormat(const QString& format);
    QString format(double value) const;

private:
    QString m_format;
    QString m_intPart;
    qsizetype m_point = -1;
    qsizetype m_firstZero = -1;
    int m_fracDigits = 0;
    int m_intPositions = 0;
    bool m_fillMode = false;
};

// A local date-time, built fast (see the definition); equal to QDateTime(date, time).
QDateTime localDateTime(const QDate& date, const QTime& time);

// Dates live in the embedded database as text "YYYY-MM-DD HH:MM:SS".
QString storageDateText(const QDateTime& value);
// Reads "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS[.fff]]" or with a 'T'; invalid QDateTime otherwise.
QDateTime parseStorageDate(const QString& text);
// True for exactly "YYYY-MM-DD HH:MM:SS" (the shape dates are stored in).
bool looksLikeStorageDate(const QString& text);

// Oracle's text for a number without a format: no trailing zeros, no leading zero before the
// decimal point (0.5 -> ".5").
QString oracleNumberText(double value);
QString oracleNumberText(qint64 value);

// Oracle's implicit text-to-number conversion (blanks around allowed, '.' as decimal point).
// Returns a qlonglong when the number is integral and fits, a double otherwise.
QVariant parseOracleNumber(const QString& text);

QString formatOracleNumber(double value, const QString& format);
QString formatOracleDate(const QDateTime& value, const QString& format);
// Text to date with a format; an empty format accepts "DD/MM/YYYY[ HH24:MI:SS]" and the
// storage shape.
QDateTime parseOracleDate(const QString& text, const QString& format);
// True when the format has date elements (so TO_CHAR formats a date rather than a number).
bool isDateFormat(const QString& format);

} // namespace r14::db
