#include "platform/sheet/cell_text.h"

#include "platform/text/unwritable_chars.h"

namespace r14::sheet {

namespace {

const QString kEscapedUnderscore = QStringLiteral("_x005F_");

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
    QString result = r14::text::replaceUnwritable(text);
    for (qsizetype i = result.indexOf(u'_'); i >= 0; i = result.indexOf(u'_', i + 1)) {
        if (!escapeAt(result, i))
            continue;
        result.insert(i + 1, kEscapedUnderscore.mid(1));
        // Go on from the escape's closing underscore (past "_x005F_" and "xHHHH"), which may
        // begin the next one ("_x0041_x0042_").
        const qsizetype closing = i + kEscapedUnderscore.size() + 5;
        i = closing - 1;
    }
    return result;
}

} // namespace r14::sheet
