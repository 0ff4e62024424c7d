#include "platform/sheet/cell_text.h"

namespace r14::sheet {

namespace {

bool xmlCarries(char16_t c)
{
    if (c < 0x20)
        return c == u'\t' || c == u'\n' || c == u'\r';
    return c != 0xFFFE && c != 0xFFFF;
}

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Whether text[at] begins "_xHHHH_".
bool escapeAt(const QString& text, qsizetype at)
{
    if (at + 7 > text.size() || text[at + 1] != u'x' || text[at + 6] != u'_')
        return false;
    for (qsizetype i = at + 2; i < at + 6; ++i)
        if (!isHex(text[i]))
            return false;
    return true;
}

} // namespace

QString cellText(const QString& text)
{
    QString result;
    result.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            result += c;
            result += text[++i];
        } else if (c.isSurrogate() || !xmlCarries(c.unicode())) {
            result += QChar(QChar::ReplacementCharacter);
        } else if (c == u'_' && escapeAt(text, i)) {
            result += QStringLiteral("_x005F_");
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace r14::sheet
