#pragma once
// The statement trace for support staff: with the environment variable R14_SQL_TRACE naming a
// file, every statement a Query runs is appended to it in the library's own Oracle text (before
// any dialect translation), as a DBA can replay it in SQL*Plus:
//
//     -- 2026-12-13 09:41:07.312 main 4 ms 12 rows
//     -- :EMPRESA Float
//     SELECT ... FROM ... WHERE CODIGO_EMPRESA = :EMPRESA
//     /
//
// Comment lines first (start time, connection, elapsed time, rows read or changed, an error
// when the run failed, each bind variable's name and type), then the text, then a line holding
// only "/". Bound values are written only with R14_SQL_TRACE_VALUES=1. A logon is one comment
// line naming user and database, never the password; a statement's secret part is written as
// <secret> when the caller marks it (Query::setTextWithSecret).
//
// The file is opened for appending (O_APPEND) and every entry goes out in one write(), so two
// processes may trace into one file. A file that cannot be opened or written costs one warning
// on standard error; tracing then stops and the work goes on. So does a name that is a symbolic
// link, a file that is not a regular one (a FIFO is not waited for), a file owned by another
// user, and one that others may read or write.

#include "platform/os/file_rights.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <memory>

namespace r14::db {

class Param;

class SqlTrace
{
public:
    // The process's trace as the environment sets it; null when R14_SQL_TRACE is not set.
    static SqlTrace* instance();
    // Replaces the process's trace (an empty path turns tracing off); for programs and tests
    // that choose the file themselves.
    static void configure(const QString& path, bool withValues);

    SqlTrace(const QString& path, bool withValues);
    ~SqlTrace();
    SqlTrace(const SqlTrace&) = delete;
    SqlTrace& operator=(const SqlTrace&) = delete;

    bool withValues() const { return m_withValues; }
    // Appends one entry in one write(); the first failure warns and stops the trace.
    void append(const QByteArray& entry);

private:
    void stop(const QString& reason);

    QString m_path;
    os::OpenFile m_file;
    bool m_withValues = false;
};

// One run of one statement (or one logon), written when it ends; does nothing while tracing
// is off.
class SqlTraceRun
{
public:
    void startStatement(const QString& connection, const QString& text, const QList<Param*>& params);
    void startLogon(const QString& connection, const QString& user, const QString& database);
    void addRow() { ++m_rows; }
    void setRowsAffected(int rows) { m_rows = rows; }
    // Writes the entry once; later calls do nothing.
    void finish(const QString& error = QString());
    bool isRunning() const { return m_running; }

private:
    bool start(const QString& connection);

    QString m_startTime;
    QString m_connection;
    QString m_logon;
    QString m_text;
    QStringList m_binds;
    QElapsedTimer m_timer;
    int m_rows = 0;
    bool m_running = false;
};

} // namespace r14::db
