#pragma once
// One query run on a second session of the same database, on a thread of its own, while the
// caller's session goes on with other work (the report reads its legend this way while its
// rows load). The rows are loaded there into a dataset of their own and handed over whole.
//
// Nothing of the caller's connection, query or dataset is touched on the other thread: the
// connection's session settings (Connection::sessionSettings), the statement and the declared
// field types are copied when the run starts. A run that fails (the second session cannot be
// opened, the statement fails) only says so: the caller then runs the statement on its own
// session, where a fault shows exactly as it always did.
//
// Cancelling stops an SQLite statement within a thousand steps of its machine; on other
// drivers it waits for the run.
//
//   BackgroundQuery legend(connection, query, dataset);   // starts at once
//   ... other statements on `connection` ...
//   if (!legend.takeRows(dataset))
//       dataset.open(query);

#include "platform/db/connection.h"
#include "platform/db/field_type.h"
#include "platform/db/query.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

namespace r14::db {

class MemDataset;

class BackgroundQuery
{
public:
    BackgroundQuery(const Connection& connection, const Query& query, const MemDataset& target);
    // Cancels a run still going and waits for its thread.
    ~BackgroundQuery();
    BackgroundQuery(const BackgroundQuery&) = delete;
    BackgroundQuery& operator=(const BackgroundQuery&) = delete;

    // Waits for the run. When it loaded its rows, opens `target` with them and returns true;
    // otherwise returns false with the reason in error().
    bool takeRows(MemDataset& target);
    QString error() const;
    void cancel();

private:
    void run(const ConnectionSettings& settings, const Query::Statement& statement,
             const QHash<QString, FieldType>& types);

    std::atomic<bool> m_cancelled = false;
    bool m_joined = false;
    // Written by the run's thread, read after it has been joined.
    QString m_error;
    std::unique_ptr<MemDataset> m_rows;
    std::thread m_thread;
};

} // namespace r14::db
