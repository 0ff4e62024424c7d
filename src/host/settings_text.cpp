/*
 * Splits settings text into lines once, then answers each lookup by scanning them in order.
 */
#include "host/settings_text.h"

#include "session/locale_encoding.h"

namespace r14::host {

SettingsText SettingsText::fromAnsi(const char* text)
{
    return fromText(text ? r14::session::fromLocaleEncoding(text) : QString());
}

SettingsText SettingsText::fromText(const QString& text)
{
    SettingsText settings;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        settings.m_lines.append(text.mid(start, i - start));
        // In A=1 CR LF B=2 the CR at index 3 ends the line, the LF at 4 is skipped and the next
        // line starts at 5.
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // When the text ends with a line end, start equals size and no empty line is added.
    if (start < size)
        settings.m_lines.append(text.mid(start));
    return settings;
}

QString SettingsText::value(const QString& name) const
{
    for (const QString& line : m_lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        if (QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

} // namespace r14::host
