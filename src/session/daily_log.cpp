/*
 * Appends messages to dated text files without holding anything open between calls. write() makes
 * sure the folder exists, asks filePath() for the target, shapes the text by what the message
 * contains, then encodes, appends and flushes it. The injected clock supplies both the date in the
 * file name and the line's stamp.
 */
#include "session/daily_log.h"

#include "session/library_error.h"
#include "session/locale_encoding.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace r14::session {

namespace {

// The first character of a locale format that is not a pattern letter: its separator.
QString separatorOf(const QString& format, const QString& fallback)
{
    // Quoted words are skipped because their letters and quote marks both fail the test:
    // "dd/MM/yyyy" gives "/", while a format of only letters and spaces gives the fallback.
    for (const QChar c : format) {
        if (!c.isLetter() && !c.isSpace() && c != u'\'')
            return QString(c);
    }
    return fallback;
}

} // namespace

DailyLog::DailyLog(const QString& folder, Clock clock)
    : m_folder(folder)
    , m_clock(std::move(clock))
{
}

QString DailyLog::filePath(const QString& Nome) const
{
    const QString base = Nome.isEmpty() ? QStringLiteral("Notificacoes_") : Nome;
    return QDir(m_folder).filePath(base + m_clock().toString(QStringLiteral("yyMMdd"))
                                   + QStringLiteral(".txt"));
}

void DailyLog::write(const QString& msg, const QString& Nome) const
{
    if (!QDir().mkpath(m_folder))
        return;
    const QString path = filePath(Nome);

    static const QString crlf = QStringLiteral("\r\n");
    QString text;
    // INICIO is tested first, so a message holding both words gets one line end and no empty line
    // after it.
    if (msg.contains(QStringLiteral("INICIO"))) {
        text = msg + crlf;
    } else if (msg.contains(QStringLiteral("FIM"))) {
        text = msg + crlf + crlf;
    } else {
        const QLocale locale;
        const QString ds = separatorOf(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
        const QString ts = separatorOf(locale.timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
        // The single quotes make Qt copy the separators literally; with "/" and ":" the pattern
        // becomes dd'/'MM'/'yyyy HH':'mm':'ss.
        const QString stamp = m_clock().toString(
            QStringLiteral("dd'%1'MM'%1'yyyy HH'%2'mm'%2'ss").arg(ds, ts));
        text = stamp + QStringLiteral(" - ") + msg + crlf;
    }

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw LibraryError(QStringLiteral("cannot open log file %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = toLocaleEncoding(text);
    // QFile buffers its output, so a full disk may show up only at flush(); the destructor's close
    // could not report it.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw LibraryError(QStringLiteral("cannot write log file %1: %2").arg(path, file.errorString()));
}

} // namespace r14::session
