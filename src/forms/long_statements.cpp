#include "forms/long_statements.h"

#include "forms/long_work.h"
#include "forms/silent_abort.h"
#include "platform/db/db_error.h"
#include "platform/db/statement_watch.h"

namespace r14::forms {

void runLongStatements(LongWork& work, r14::db::Connection& connection,
                       const std::function<void()>& statements)
{
    const r14::db::StatementWatch watch(connection, [&work] { return work.keepGoing(); });
    try {
        statements();
    } catch (const r14::db::DbError&) {
        // A statement the user stopped fails as interrupted: his choice, not a fault.
        if (watch.stopped())
            abortSilently();
        throw;
    }
}

} // namespace r14::forms
