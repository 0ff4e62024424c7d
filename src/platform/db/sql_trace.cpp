/*
 * Decides whether the process traces its SQL and turns each finished run into one entry of the
 * trace file. A SqlTraceRun gathers connection, text and bind lines at the start, then finish()
 * builds the entry and hands it to the process's current SqlTrace. append() and configure() share
 * one mutex. A trace whose file was refused or failed stays in place with the file closed, so
 * later entries are dropped without another warning.
 */
#include "platform/db/sql_trace.h"

#include "platform/db/field_type.h"
#include "platform/db/oracle_format.h"
#include "platform/db/query.h"
#include "platform/db/value_convert.h"

#include <QDateTime>
#include <QFile>
#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace r14::db {

namespace {

// Not recursive: stop() runs with this lock held when append() or configure() leads to it, so it
// must not take the lock itself.
std::mutex& traceMutex()
{
    static std::mutex m;
    return m;
}

std::unique_ptr<SqlTrace>& processTrace()
{
    // The environment is read once, on the first call; later changes to the variables have no
    // effect. Only the exact text 1 turns values on.
    static std::unique_ptr<SqlTrace> trace = [] {
        const QByteArray path = qgetenv("R14_SQL_TRACE");
        if (path.isEmpty())
            return std::unique_ptr<SqlTrace>();
        return std::make_unique<SqlTrace>(QFile::decodeName(path), qgetenv("R14_SQL_TRACE_VALUES") == "1");
    }();
    return trace;
}

QString boundValueText(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    // Quotes are doubled as an SQL literal needs: O'Brien becomes 'O''Brien'.
    case QMetaType::QString: {
        QString s = v.toString();
        return u'\'' + s.replace(u'\'', QLatin1String("''")) + u'\'';
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return u'\'' + storageDateText(toDateTime(v)) + u'\'';
    default:
        return v.toString();
    }
}

QString systemText(int errnoValue)
{
    return QString::fromLocal8Bit(std::strerror(errnoValue));
}

// One line per comment: a text with line breaks must not leave the comment.
QString commentLine(const QString& text)
{
    QString flat = text;
    flat.replace(u'\r', u' ').replace(u'\n', u' ');
    return QStringLiteral("-- ") + flat + u'\n';
}

} // namespace

SqlTrace* SqlTrace::instance()
{
    return processTrace().get();
}

void SqlTrace::configure(const QString& path, bool withValues)
{
    const std::lock_guard lock(traceMutex());
    // The old trace is destroyed here, so a pointer from instance() must not be kept across this
    // call.
    processTrace() = path.isEmpty() ? nullptr : std::make_unique<SqlTrace>(path, withValues);
}

SqlTrace::SqlTrace(const QString& path, bool withValues)
    : m_path(path)
    , m_withValues(withValues)
{
    // The trace holds statements and, with values, customer data: a name that another user
    // of the machine prepared (a link to a file of ours, a file they may read, a FIFO that
    // would hold the run) is refused rather than written to.
    int error = 0;
    m_file = os::openForAppending(QFile::encodeName(path), error);
    if (!m_file.isOpen()) {
        // The system's words for a planted link or a FIFO that no one reads say little to
        // support staff.
        stop(error == ELOOP       ? QStringLiteral("a symbolic link")
                 : error == ENXIO ? QStringLiteral("not a regular file")
                                  : systemText(error));
        return;
    }
    // Asked of the open file, not of the path, so the answer concerns the very file the entries go
    // to.
    const std::optional<os::FileRights> rights = m_file.rights(error);
    if (!rights)
        stop(systemText(error));
    else if (!rights->regular)
        stop(QStringLiteral("not a regular file"));
    else if (!rights->ownedByUser)
        stop(QStringLiteral("owned by another user"));
    else if (rights->othersMayRead || rights->othersMayWrite)
        stop(QStringLiteral(
            "other users may read or write it; make it accessible to its owner only, "
            "chmod 600"));
}

SqlTrace::~SqlTrace() = default;

void SqlTrace::append(const QByteArray& entry)
{
    const std::lock_guard lock(traceMutex());
    if (!m_file.isOpen())
        return;
    int error = 0;
    // A write that fails with error still 0 is reported as a short write.
    if (!m_file.write(entry, error))
        stop(error != 0 ? systemText(error) : QStringLiteral("short write"));
}

void SqlTrace::stop(const QString& reason)
{
    qWarning("r14: the SQL trace \"%s\" cannot be written (%s); tracing stops, the work goes on",
             qPrintable(m_path), qPrintable(reason));
    // Closing the file is what ends tracing: append() returns early from then on.
    m_file.close();
}

bool SqlTraceRun::start(const QString& connection)
{
    m_running = SqlTrace::instance() != nullptr;
    if (!m_running)
        return false;
    m_startTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    m_connection = connection;
    // One object can serve several runs, so what the last one left is cleared.
    m_logon.clear();
    m_text.clear();
    m_binds.clear();
    m_rows = 0;
    m_timer.start();
    return true;
}

void SqlTraceRun::startStatement(const QString& connection, const QString& text, const QList<Param*>& params)
{
    if (!start(connection))
        return;
    m_text = text;
    const bool withValues = SqlTrace::instance()->withValues();
    for (const Param* p : params) {
        QString bind = u':' + p->name() + u' ' + fieldTypeName(p->type());
        if (withValues)
            bind += QStringLiteral(" = ") + boundValueText(p->value());
        m_binds.append(bind);
    }
}

void SqlTraceRun::startLogon(const QString& connection, const QString& user, const QString& database)
{
    // A non-empty m_logon is what marks the run as a logon for finish().
    if (start(connection))
        m_logon = QStringLiteral("logon %1@%2").arg(user, database);
}

void SqlTraceRun::finish(const QString& error)
{
    if (!m_running)
        return;
    m_running = false;
    // Looked up again rather than remembered, since configure() may have replaced or removed the
    // trace after the start.
    SqlTrace* trace = SqlTrace::instance();
    if (!trace)
        return;
    QString head = m_startTime + u' ' + m_connection + u' ';
    if (!m_logon.isEmpty())
        head += m_logon + u' ';
    head += QStringLiteral("%1 ms").arg(m_timer.elapsed());
    // A negative count, which setRowsAffected() accepts, leaves the rows out of the line.
    if (m_logon.isEmpty() && m_rows >= 0)
        head += QStringLiteral(" %1 rows").arg(m_rows);
    QString entry = commentLine(head);
    if (!error.isEmpty())
        entry += commentLine(QStringLiteral("error: ") + error);
    for (const QString& bind : m_binds)
        entry += commentLine(bind);
    if (m_logon.isEmpty()) {
        entry += m_text;
        // The slash must stand alone on its line, so a text without a final line break gets one.
        if (!m_text.endsWith(u'\n'))
            entry += u'\n';
        entry += QStringLiteral("/\n");
    }
    entry += u'\n';
    trace->append(entry.toUtf8());
}

} // namespace r14::db
