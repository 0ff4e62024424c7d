/*
 * Ties an SQLite progress handler to an object's lifetime and turns a refusal into a flag that
 * stays set.
 */
#include "platform/db/statement_watch.h"

#include "platform/db/connection.h"

#include <sqlite3.h>

namespace r14::db {

StatementWatch::StatementWatch(Connection& connection, KeepGoing keepGoing)
    : m_db(connection.sqliteHandle())
    , m_keepGoing(std::move(keepGoing))
{
    if (m_db && m_keepGoing)
        sqlite3_progress_handler(m_db, kSteps, &StatementWatch::onSteps, this);
}

StatementWatch::~StatementWatch()
{
    // SQLite holds a bare pointer to this object, so the handler must go before the object does.
    if (m_db && m_keepGoing)
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
}

int StatementWatch::onSteps(void* self)
{
    auto* watch = static_cast<StatementWatch*>(self);
    // After one refusal, later calls stop their statement without asking again.
    if (watch->m_stopped)
        return 1;
    // Nothing may unwind through SQLite's C frames: a throw is a no.
    try {
        watch->m_stopped = !watch->m_keepGoing();
    } catch (...) {
        watch->m_stopped = true;
    }
    return watch->m_stopped ? 1 : 0;
}

} // namespace r14::db
