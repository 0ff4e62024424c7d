#include "platform/db/background_query.h"

#include "platform/db/mem_dataset.h"

#include <sqlite3.h>

namespace r14::db {

namespace {

// SQLite asks every thousand steps of a statement whether to go on.
int stopWhenCancelled(void* cancelled)
{
    return static_cast<std::atomic<bool>*>(cancelled)->load(std::memory_order_relaxed) ? 1 : 0;
}

} // namespace

BackgroundQuery::BackgroundQuery(const Connection& connection, const Query& query, const MemDataset& target)
{
    m_thread = std::thread(&BackgroundQuery::run, this, connection.sessionSettings(), query.statement(),
                           target.declaredTypes());
}

BackgroundQuery::~BackgroundQuery()
{
    cancel();
    if (!m_joined)
        m_thread.join();
}

void BackgroundQuery::cancel()
{
    m_cancelled = true;
}

QString BackgroundQuery::error() const
{
    return m_joined ? m_error : QString();
}

bool BackgroundQuery::takeRows(MemDataset& target)
{
    if (!m_joined) {
        m_thread.join();
        m_joined = true;
    }
    if (!m_rows)
        return false;
    target.takeRows(*m_rows);
    m_rows.reset();
    return true;
}

void BackgroundQuery::run(const ConnectionSettings& settings, const Query::Statement& statement,
                          const QHash<QString, FieldType>& types)
{
    try {
        Connection connection(settings);
        connection.open();
        if (sqlite3* handle = connection.sqliteHandle()) {
            sqlite3_progress_handler(handle, 1000, stopWhenCancelled, &m_cancelled);
            // The memory of the two sessions adds up, and the second one's statement runs
            // beside the first one's anyway: SQLite's default 2 MB of cache (and of sorting
            // room) instead of a report's 16 MB. Measured on the report's legend at 100,000
            // quarters: 0.63 s and 20 MB against 0.67 s and 36 MB.
            sqlite3_exec(handle, "PRAGMA cache_size = -2048", nullptr, nullptr, nullptr);
        }
        Query query(connection);
        query.setStatement(statement);
        auto rows = std::make_unique<MemDataset>();
        for (auto it = types.begin(); it != types.end(); ++it)
            rows->setFieldType(it.key(), it.value());
        if (!m_cancelled)
            rows->open(query);
        if (m_cancelled) {
            m_error = QStringLiteral("cancelled");
            return;
        }
        // Taken over and freed on the caller's thread, after this one has ended.
        rows->moveToThread(nullptr);
        m_rows = std::move(rows);
    } catch (const std::exception& e) {
        m_error = QString::fromUtf8(e.what());
    } catch (...) {
        m_error = QStringLiteral("unknown failure");
    }
}

} // namespace r14::db
