#pragma once
// A daily text log: one file per name and day in a folder, one line per message.
//
// Lines end with CR LF and are written in the locale's 8-bit encoding. A message containing
// "INICIO" stands alone; otherwise one containing "FIM" stands alone followed by an empty
// line; any other message gets a "dd/mm/yyyy hh:mm:ss - " prefix (24-hour clock, the locale's
// date and time separators). The searches are case-sensitive. The file is
// <folder>/<name or "Notificacoes_"><yymmdd>.txt. A folder that cannot be created ends the
// call silently; a file that cannot be opened or written raises LibraryError.

#include <QDateTime>
#include <QString>

#include <functional>

namespace r14::session {

class DailyLog
{
public:
    using Clock = std::function<QDateTime()>;

    explicit DailyLog(const QString& folder, Clock clock = &QDateTime::currentDateTime);

    void write(const QString& msg, const QString& Nome) const;
    // The file a message with this name goes to now.
    QString filePath(const QString& Nome) const;

private:
    QString m_folder;
    Clock m_clock;
};

} // namespace r14::session
