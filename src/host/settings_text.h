#pragma once
// The connection-settings text a host hands to DBSyncXE: NAME=VALUE lines in the system's
// 8-bit code page.
//
// Supported: CR LF, lone LF and lone CR as line ends (a last line without one counts), names
// compared without regard to letter case, the first line of a name wins, names and values
// taken exactly as written (no trimming: "SERVER NAME =x" is not "SERVER NAME"), a value
// keeping every "=" after the first. Lines without "=" are ignored. A null pointer is an
// empty text; an absent name yields an empty value.
//
// The text holds the logon password: each line and each value is a buffer of its own (never
// shared with the decoded text, nor a value with its line), so that wipe() overwrites the
// lines while a value taken from them stays whole, and fromAnsi() overwrites its decoded text.

#include <QString>
#include <QStringList>

namespace r14::host {

class SettingsText
{
public:
    // Converts from the locale's 8-bit encoding; null counts as empty.
    static SettingsText fromAnsi(const char* text);
    static SettingsText fromText(const QString& text);

    const QStringList& lines() const { return m_lines; }
    QString value(const QString& name) const;
    // Overwrites the lines (secret_text.h), values taken already aside; the text is empty after.
    void wipe();

private:
    QStringList m_lines;
};

} // namespace r14::host
