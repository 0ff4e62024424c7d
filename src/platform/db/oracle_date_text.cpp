#include "platform/db/oracle_date_text.h"

#include "platform/db/db_error.h"
#include "platform/db/oracle_format.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace r14::db {

namespace {

void appendDigits(std::string& out, int value, int width)
{
    char digits[8];
    for (int k = width - 1; k >= 0; --k, value /= 10)
        digits[k] = char('0' + value % 10);
    out.append(digits, size_t(width));
}

// One code point of `text` from `i` on (a surrogate pair counts as one character).
int charLength(const QString& text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

bool likeFrom(const QString& value, qsizetype v, const QString& pattern, qsizetype p, QChar escape)
{
    while (p < pattern.size()) {
        const QChar c = pattern[p];
        if (!escape.isNull() && c == escape) {
            if (p + 1 >= pattern.size()
                || !(pattern[p + 1] == u'%' || pattern[p + 1] == u'_' || pattern[p + 1] == escape))
                throw DbError(QStringLiteral("ORA-01424: missing or illegal character following the escape character"));
            if (v >= value.size() || value[v] != pattern[p + 1])
                return false;
            p += 2;
            ++v;
        } else if (c == u'%') {
            while (p < pattern.size() && pattern[p] == u'%')
                ++p;
            if (p == pattern.size())
                return true;
            for (qsizetype from = v; from <= value.size(); from += from < value.size() ? charLength(value, from) : 1) {
                if (likeFrom(value, from, pattern, p, escape))
                    return true;
            }
            return false;
        } else if (c == u'_') {
            if (v >= value.size())
                return false;
            v += charLength(value, v);
            p += charLength(pattern, p);
        } else {
            if (v >= value.size() || value[v] != c)
                return false;
            ++v;
            ++p;
        }
    }
    return v == value.size();
}

} // namespace

bool appendSessionDateText(std::string_view stored, std::string& out)
{
    DateParts parts;
    if (!storageDateParts(stored, parts))
        return false;
    appendDigits(out, parts.day, 2);
    out += '/';
    appendDigits(out, parts.month, 2);
    out += '/';
    appendDigits(out, parts.year, 4);
    return true;
}

bool looksLikeSessionDate(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9]{1,2}/[0-9]{1,2}/[0-9]{4}$"));
    return shape.match(text).hasMatch();
}

bool dateComparand(std::string_view other, const QString& literal, std::string& out)
{
    DateParts parts;
    if (!storageDateParts(other, parts) || !looksLikeSessionDate(literal))
        return false;
    const QDate date = parseOracleDate(literal, QStringLiteral("DD/MM/YYYY")).date();
    const int day = date.day(), month = date.month(), year = date.year();
    appendDigits(out, year, 4);
    out += '-';
    appendDigits(out, month, 2);
    out += '-';
    appendDigits(out, day, 2);
    if (other.size() > 10)
        out += " 00:00:00";
    return true;
}

bool oracleLike(const QString& value, const QString& pattern, QChar escape)
{
    return likeFrom(value, 0, pattern, 0, escape);
}

} // namespace r14::db
