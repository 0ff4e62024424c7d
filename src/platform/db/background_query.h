#pragma once
// Queries run one after the other on a second session of the same database, on a thread of
// its own, while the caller's session goes on with other work (the report reads part of its
// rows and then its legend this way while the rest of its rows load). Each query's rows are
// loaded there into a dataset of their own and handed over whole, as soon as that query is
// done: the caller waits for the query it needs, not for the ones after it.
//
// Nothing of the caller's connection, queries or datasets is touched on the other thread: the
// connection's session settings (Connection::sessionSettings), the statements and the declared
// field types are copied when the run starts. A query that fails (the second session cannot be
// opened, the statement fails) only says so: the caller then runs the statement on its own
// session, where a fault shows exactly as it always did. The queries after a failed one still
// run.
//
// Cancelling stops an SQLite statement within a thousand steps of its machine, and the queries
// not yet started; on other drivers it waits for the running one.
//
//   BackgroundQuery ahead(connection, {BackgroundQuery::job(query, dataset)});   // starts at once
//   ... other statements on `connection` ...
//   if (!ahead.takeRows(0, dataset))
//       dataset.open(query);

#include "platform/db/connection.h"
#include "platform/db/field_type.h"
#include "platform/db/query.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace r14::db {

class MemDataset;

class BackgroundQuery
{
public:
    struct Job
    {
        Query::Statement statement;
        QHash<QString, FieldType> declaredTypes;
    };
    // A query's statement as it stands, to be loaded as `target` would load it.
    static Job job(const Query& query, const MemDataset& target);

    BackgroundQuery(const Connection& connection, std::vector<Job> jobs);
    // Cancels a run still going and waits for its thread.
    ~BackgroundQuery();
    BackgroundQuery(const BackgroundQuery&) = delete;
    BackgroundQuery& operator=(const BackgroundQuery&) = delete;

    // Waits for job `index`. When it loaded its rows, opens `target` with them and returns
    // true; otherwise (or once they have been taken) returns false with the reason in error().
    bool takeRows(size_t index, MemDataset& target);
    // The reason job `index` handed nothing over; empty while it runs.
    QString error(size_t index) const;
    void cancel();

private:
    struct Outcome
    {
        bool done = false;
        QString error;
        std::unique_ptr<MemDataset> rows;
    };
    void run(const ConnectionSettings& settings, const std::vector<Job>& jobs);
    void finish(size_t index, std::unique_ptr<MemDataset> rows, const QString& error);

    std::atomic<bool> m_cancelled = false;
    mutable std::mutex m_mutex;
    std::condition_variable m_doneChanged;
    std::vector<Outcome> m_outcomes; // guarded by m_mutex
    std::thread m_thread;
};

} // namespace r14::db
