#pragma once
// A report's large statement read on the embedded database in its UNION ALL parts
// (sql_union.h), all of one state of the file (read_hold.h): every other part is read on a
// second session (background_query.h) while this one reads the rest, and the parts' rows are
// put together in the order of the parts, the order in which the whole statement gave them.
// Statements the caller reads later (a legend) can follow the parts on that second session:
// the caller decides whether a second session may be had for them.
//
// The whole statement runs on the caller's session when the text has no parts, is traced with
// a secret, or the connection is not SQLite (a second session there would be a second logon,
// which the library does not make on its own); the followers are the caller's choice. A part the second session could not read is
// read on the caller's session, where a fault shows as the whole statement's would. A file
// with a write-ahead log, or a session inside a transaction, has every part read on the
// caller's session: each session would read the state of its own start.
//
//   std::vector<BackgroundQuery::Job> after{BackgroundQuery::job(legend, legendRows)};
//   PartedRead read = readInParts(connection, rowsQuery, rows, {}, std::move(after));
//   ... lay out the rows ...
//   if (!read.secondSession || !read.secondSession->takeRows(read.firstFollower, legendRows))
//       legendRows.open(legend);

#include "platform/db/background_query.h"
#include "platform/db/connection.h"
#include "platform/db/mem_dataset.h"
#include "platform/db/query.h"

#include <QString>

#include <memory>
#include <vector>

namespace r14::db {

struct PartedReadOptions
{
    // Off: every part on the caller's session (the followers still run on the second one).
    bool partsOnTwoSessions = true;
    // Each part made distinct by the reader (Query::setDistinctByReader): for statements whose
    // texts compare under the BINARY collation.
    bool distinctByReader = false;
};

struct PartedRead
{
    // Holds the followers' rows; null when there were no followers or no second session.
    std::unique_ptr<BackgroundQuery> secondSession;
    // The index of the first follower among secondSession's jobs.
    size_t firstFollower = 0;
};

// Opens `rows` (closed first) with the rows of `query` as it stands. Database errors arrive as
// DbError, with the second session ended.
PartedRead readInParts(Connection& connection, Query& query, MemDataset& rows,
                       const PartedReadOptions& options,
                       std::vector<BackgroundQuery::Job> followers = {});

// SQLite's planner may start a join from the wrong table, misled by its estimates; Oracle's
// has its own statistics and indexes. On SQLite the hint that keeps the written join order
// (ordered_joins.h) takes the place of `marker` in the query's text; elsewhere the marker
// stays a comment.
void applyEmbeddedJoinOrder(const Connection& connection, Query& query, const QString& marker);

} // namespace r14::db
