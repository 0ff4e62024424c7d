#include "platform/db/parted_read.h"

#include "platform/db/read_hold.h"
#include "platform/db/sql_union.h"

#include <QStringList>

#include <optional>

namespace r14::db {

namespace {

Query::Statement partStatement(const Query& query, const QString& part, bool distinctByReader)
{
    Query::Statement statement = query.statement();
    statement.lines = part.split(u'\n');
    statement.distinctByReader = distinctByReader;
    return statement;
}

// The rows taken from the second session are declared as the target's, as the Loader reads them.
void declareLike(MemDataset& rows, const MemDataset& target)
{
    const QHash<QString, FieldType> types = target.declaredTypes();
    for (auto it = types.begin(); it != types.end(); ++it)
        rows.setFieldType(it.key(), it.value());
}

void readParts(Connection& connection, const Query& query, const QStringList& parts,
               BackgroundQuery* secondSession, bool distinctByReader, MemDataset& target)
{
    MemDataset::Loader loader(target);
    for (qsizetype part = 0; part < parts.size(); ++part) {
        if (secondSession && part % 2 == 1) {
            MemDataset rows;
            declareLike(rows, target);
            if (secondSession->takeRows(size_t(part / 2), rows)) {
                loader.take(rows);
                continue;
            }
        }
        Query partQuery(connection);
        partQuery.setStatement(partStatement(query, parts[part], distinctByReader));
        loader.read(partQuery);
    }
    loader.finish();
}

} // namespace

PartedRead readInParts(Connection& connection, Query& query, MemDataset& rows,
                       const PartedReadOptions& options, std::vector<BackgroundQuery::Job> followers)
{
    rows.close();
    const bool secondSession = connection.isSqlite();
    // Held from before the first part to the end of the last, one read of the file gives
    // every part one state, as the one statement had.
    std::optional<ReadHold> hold;
    QStringList parts;
    if (secondSession && query.statement().tracedText.isEmpty())
        parts = unionAllParts(query.text());
    if (!parts.isEmpty())
        hold.emplace(connection);
    const bool partsOnTwoSessions = hold && options.partsOnTwoSessions && hold->coversOtherSessions();
    std::vector<BackgroundQuery::Job> jobs;
    for (qsizetype part = 1; partsOnTwoSessions && part < parts.size(); part += 2)
        jobs.push_back({partStatement(query, parts[part], options.distinctByReader), rows.declaredTypes()});
    PartedRead read;
    read.firstFollower = jobs.size();
    const bool hasFollowers = !followers.empty();
    if (hasFollowers)
        std::move(followers.begin(), followers.end(), std::back_inserter(jobs));
    if (!jobs.empty())
        read.secondSession = std::make_unique<BackgroundQuery>(connection, std::move(jobs));
    if (parts.isEmpty())
        rows.open(query);
    else
        readParts(connection, query, parts, partsOnTwoSessions ? read.secondSession.get() : nullptr,
                  options.distinctByReader, rows);
    hold.reset();
    if (!hasFollowers)
        read.secondSession.reset();
    return read;
}

void applyEmbeddedJoinOrder(const Connection& connection, Query& query, const QString& marker)
{
    if (!connection.isSqlite() || marker.isEmpty())
        return;
    // The lines go back in one call: each change of the text reads the whole statement again
    // for its parameters.
    QStringList lines = query.lines();
    for (QString& line : lines)
        line.replace(marker, QStringLiteral("/*+ ORDERED */"));
    query.setLines(lines);
}

} // namespace r14::db
