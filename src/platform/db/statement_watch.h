#pragma once
// The caller's own thread hears from the statements of an SQLite session while they run: every
// thousand steps of SQLite's machine `keepGoing` is asked, and when it says no the statement
// stops there and fails as interrupted. A window reading a large report repaints and offers a
// way out this way, on the thread the host called it on.
//
//     StatementWatch watch(connection, [&] { return work.keepGoing(); });
//     try { dataset.open(query); }
//     catch (const DbError&) { if (watch.stopped()) ...the user's choice, not a fault...; throw; }
//
// The watch belongs to the session (SQLite keeps one such handler a connection), not to the
// process, and lasts for its scope. `keepGoing` must not use the session itself. On other
// drivers it does nothing.

#include <functional>

struct sqlite3;

namespace r14::db {

class Connection;

class StatementWatch
{
public:
    using KeepGoing = std::function<bool()>;

    StatementWatch(Connection& connection, KeepGoing keepGoing);
    ~StatementWatch();
    StatementWatch(const StatementWatch&) = delete;
    StatementWatch& operator=(const StatementWatch&) = delete;

    // Whether `keepGoing` said no (or threw): the statement that failed then was stopped.
    bool stopped() const { return m_stopped; }

    // Steps of SQLite's machine between two questions: a few hundred microseconds of work.
    static constexpr int kSteps = 1000;

private:
    static int onSteps(void* self);

    sqlite3* m_db = nullptr;
    KeepGoing m_keepGoing;
    bool m_stopped = false;
};

} // namespace r14::db
