/*
 * Copies the folder part of the pattern unchanged, then walks the file name once, replacing each
 * {key} with its value from the map. A value passes refuseUnsafeValue before it joins the name.
 * Bad patterns and refused values end in a UsageError, so a half-expanded name is not returned.
 */
#include "output_pattern.h"

#include "credentials.h"

namespace r14::tool {

namespace {

void refuseUnsafeValue(const QString& name, const QString& value)
{
    // Two dots are refused inside a longer value too: "a..b" fails, while "a.b" passes.
    const bool unsafe = value.isEmpty() || value == QLatin1String(".") || value.contains(QLatin1String(".."))
        || value.contains(QLatin1Char('/')) || value.contains(QLatin1Char('\\'))
        || value.contains(QChar(0));
    if (unsafe)
        throw UsageError(QStringLiteral("-o: the value '%1' of {%2} cannot be part of a file name").arg(value, name));
}

} // namespace

QString expandOutputPattern(const QString& pattern, const QMap<QString, QString>& values)
{
    // Without a "/" lastIndexOf gives -1, so folderEnd is 0 and the whole pattern is the file
    // name.
    const qsizetype folderEnd = pattern.lastIndexOf(QLatin1Char('/')) + 1;
    if (pattern.left(folderEnd).contains(QLatin1Char('{')))
        throw UsageError(QStringLiteral("-o: placeholders may only stand in the file name, not in its folder"));
    QString name = pattern.left(folderEnd);
    for (qsizetype i = folderEnd; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        const bool doubled = i + 1 < pattern.size() && pattern.at(i + 1) == c;
        // Doubled braces are tested before single ones, so "{{a}}" gives "{a}" without a lookup.
        if ((c == QLatin1Char('{') || c == QLatin1Char('}')) && doubled) {
            name += c;
            ++i;
        } else if (c == QLatin1Char('{')) {
            const qsizetype close = pattern.indexOf(QLatin1Char('}'), i);
            if (close < 0)
                throw UsageError(QStringLiteral("-o: a '{' without its '}'"));
            const QString key = pattern.mid(i + 1, close - i - 1);
            const auto value = values.constFind(key);
            if (value == values.constEnd())
                throw UsageError(QStringLiteral("-o: unknown placeholder {%1} (known: {%2})")
                                     .arg(key, values.keys().join(QStringLiteral("}, {"))));
            refuseUnsafeValue(key, *value);
            name += *value;
            // The loop's own ++i then steps over the "}".
            i = close;
        } else if (c == QLatin1Char('}')) {
            throw UsageError(QStringLiteral("-o: a '}' without its '{' (write '}}' for a brace)"));
        } else {
            name += c;
        }
    }
    return name;
}

} // namespace r14::tool
