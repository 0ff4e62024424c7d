#include "platform/db/background_query.h"

#include "platform/db/mem_dataset.h"
#include "platform/db/while_waiting.h"

#include <sqlite3.h>

namespace r14::db {

namespace {

// SQLite asks every thousand steps of a statement whether to go on.
int stopWhenCancelled(void* cancelled)
{
    // Relaxed order is enough because the flag guards no other data. A non-zero answer makes
    // SQLite interrupt the statement.
    return static_cast<std::atomic<bool>*>(cancelled)->load(std::memory_order_relaxed) ? 1 : 0;
}

QString reasonOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

} // namespace

BackgroundQuery::Job BackgroundQuery::job(const Query& query, const MemDataset& target)
{
    return {query.statement(), target.declaredTypes()};
}

BackgroundQuery::BackgroundQuery(const Connection& connection, std::vector<Job> jobs)
    : m_outcomes(jobs.size())
{
    // Started last, when the outcomes exist. The settings are fetched on the caller's thread and
    // the new thread gets its own copies.
    m_thread = std::thread(&BackgroundQuery::run, this, connection.sessionSettings(), std::move(jobs));
}

BackgroundQuery::~BackgroundQuery()
{
    cancel();
    // The worker uses the members until it ends, so they may be destroyed only after the join.
    m_thread.join();
}

void BackgroundQuery::cancel()
{
    m_cancelled = true;
}

QString BackgroundQuery::error(size_t index) const
{
    const std::lock_guard lock(m_mutex);
    return index < m_outcomes.size() && m_outcomes[index].done ? m_outcomes[index].error : QString();
}

bool BackgroundQuery::takeRows(size_t index, MemDataset& target)
{
    std::unique_ptr<MemDataset> rows;
    {
        std::unique_lock lock(m_mutex);
        if (index >= m_outcomes.size())
            return false;
        // The caller's window paints meanwhile when it asked for that (WhileWaiting).
        WhileWaiting::wait(m_doneChanged, lock, [&] { return m_outcomes[index].done; });
        rows = std::move(m_outcomes[index].rows);
        if (!rows && m_outcomes[index].error.isEmpty())
            m_outcomes[index].error = QStringLiteral("rows already taken");
    }
    if (!rows)
        return false;
    target.takeRows(*rows);
    return true;
}

void BackgroundQuery::finish(size_t index, std::unique_ptr<MemDataset> rows, const QString& error)
{
    {
        const std::lock_guard lock(m_mutex);
        m_outcomes[index].done = true;
        m_outcomes[index].error = error;
        m_outcomes[index].rows = std::move(rows);
    }
    m_doneChanged.notify_all();
}

void BackgroundQuery::run(const ConnectionSettings& settings, const std::vector<Job>& jobs)
{
    std::unique_ptr<Connection> connection;
    QString noSession;
    try {
        connection = std::make_unique<Connection>(settings);
        connection->open();
        if (sqlite3* handle = connection->sqliteHandle()) {
            sqlite3_progress_handler(handle, 1000, stopWhenCancelled, &m_cancelled);
            // The memory of the two sessions adds up, and the second one's statements run
            // beside the first one's anyway: SQLite's default 2 MB of cache (and of sorting
            // room) instead of a report's 16 MB. Measured on the report's legend at 100,000
            // quarters: 0.63 s and 20 MB against 0.67 s and 36 MB.
            sqlite3_exec(handle, "PRAGMA cache_size = -2048", nullptr, nullptr, nullptr);
        }
    } catch (...) {
        noSession = reasonOf(std::current_exception());
    }
    for (size_t index = 0; index < jobs.size(); ++index) {
        if (!noSession.isEmpty()) {
            finish(index, nullptr, noSession);
            continue;
        }
        if (m_cancelled) {
            finish(index, nullptr, QStringLiteral("cancelled"));
            continue;
        }
        try {
            Query query(*connection);
            query.setStatement(jobs[index].statement);
            auto rows = std::make_unique<MemDataset>();
            for (auto it = jobs[index].declaredTypes.begin(); it != jobs[index].declaredTypes.end(); ++it)
                rows->setFieldType(it.key(), it.value());
            rows->open(query);
            // Catches a cancel that came too late to interrupt the load, or on a driver without
            // the progress handler.
            if (m_cancelled) {
                finish(index, nullptr, QStringLiteral("cancelled"));
                continue;
            }
            // Taken over and freed on the caller's thread.
            rows->moveToThread(nullptr);
            finish(index, std::move(rows), QString());
        } catch (...) {
            // An interrupted statement arrives here as an exception too; the flag tells it from a
            // real failure.
            finish(index, nullptr, m_cancelled ? QStringLiteral("cancelled") : reasonOf(std::current_exception()));
        }
    }
}

} // namespace r14::db
