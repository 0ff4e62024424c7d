/*
 * Splits connection-settings text into lines and looks up values by name. Both factories end in
 * fromText(), which copies each line out of the source, so fromAnsi() can wipe its decoded text
 * and still return intact settings.
 */
#include "host/settings_text.h"

#include "session/locale_encoding.h"
#include "platform/text/secret_text.h"

namespace r14::host {

SettingsText SettingsText::fromAnsi(const char* text)
{
    QString decoded = text ? r14::session::fromLocaleEncoding(text) : QString();
    SettingsText settings = fromText(decoded);
    r14::text::wipe(decoded);
    return settings;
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
        settings.m_lines.append(QString(text.constData() + start, i - start));
        // Skipping the LF makes CR LF one line end: in "A=1\r\nB=2" the CR is at 3, i moves to 4
        // and start to 5, so no empty line appears between.
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // Text ending in a line end leaves start equal to size and adds no empty last line.
    if (start < size)
        settings.m_lines.append(QString(text.constData() + start, size - start));
    return settings;
}

QString SettingsText::value(const QString& name) const
{
    for (const QString& line : m_lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        if (QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return QString(line.constData() + eq + 1, line.size() - eq - 1);
    }
    return {};
}

void SettingsText::wipe()
{
    r14::text::wipe(m_lines);
}

} // namespace r14::host
