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

// Oracle refuses a pattern whose escape character is followed by anything but '%', '_' or
// itself, wherever it stands.
void checkEscapes(const QString& pattern, QChar escape)
{
    if (escape.isNull())
        return;
    for (qsizetype p = 0; p < pattern.size(); ++p) {
        if (pattern[p] != escape)
            continue;
        if (p + 1 >= pattern.size()
            || !(pattern[p + 1] == u'%' || pattern[p + 1] == u'_' || pattern[p + 1] == escape))
            throw DbError(QStringLiteral("ORA-01424: missing or illegal character following the escape character"));
        ++p;
    }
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
    checkEscapes(pattern, escape);
    // Greedy, going back only to the last '%' on a mismatch: a later '%' can match whatever an
    // earlier one could, so the time stays within the value's length times the pattern's
    // however many '%' the pattern holds (a search box is typed by anyone).
    qsizetype v = 0, p = 0;
    qsizetype afterPercent = -1, resumeAt = 0;
    while (v < value.size()) {
        if (p < pattern.size()) {
            const QChar c = pattern[p];
            if (!escape.isNull() && c == escape) {
                if (value[v] == pattern[p + 1]) {
                    p += 2;
                    ++v;
                    continue;
                }
            } else if (c == u'%') {
                afterPercent = ++p;
                resumeAt = v;
                continue;
            } else if (c == u'_') {
                v += charLength(value, v);
                ++p;
                continue;
            } else if (value[v] == c) {
                ++v;
                ++p;
                continue;
            }
        }
        if (afterPercent < 0)
            return false;
        p = afterPercent;
        resumeAt += charLength(value, resumeAt);
        v = resumeAt;
    }
    while (p < pattern.size() && pattern[p] == u'%' && pattern[p] != escape)
        ++p;
    return p == pattern.size();
}

} // namespace r14::db
