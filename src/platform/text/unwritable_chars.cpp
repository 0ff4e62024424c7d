/*
 * Walks UTF-16 text one character at a time, taking a surrogate pair as one step of two units. The
 * test and the replacement share that walk, so they agree on which characters are refused.
 */
#include "platform/text/unwritable_chars.h"

namespace r14::text {

namespace {

bool writable(char16_t c)
{
    if (c < 0x20)
        return c == u'\t' || c == u'\n' || c == u'\r';
    return c != 0xFFFE && c != 0xFFFF;
}

// The length of the character at `at` when it is writable (2 for a surrogate pair), else 0.
qsizetype writableAt(const QString& text, qsizetype at)
{
    const QChar c = text[at];
    if (c.isHighSurrogate())
        return at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 0;
    if (c.isSurrogate())
        return 0;
    return writable(c.unicode()) ? 1 : 0;
}

} // namespace

bool hasUnwritable(const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = writableAt(text, i);
        if (n == 0)
            return true;
        i += n;
    }
    return false;
}

QString replaceUnwritable(const QString& text)
{
    // A text with nothing to replace goes back sharing its buffer, without a new string being
    // built.
    if (!hasUnwritable(text))
        return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = writableAt(text, i);
        if (n == 0) {
            result += QChar(QChar::ReplacementCharacter);
            // Only single units are refused, and U+FFFD is one unit too, so 'a', 0xD800, 'b' stays
            // three units long.
            ++i;
        } else {
            result += QStringView(text).mid(i, n);
            i += n;
        }
    }
    return result;
}

} // namespace r14::text
