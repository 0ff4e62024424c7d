#pragma once
// Small helpers shared by the host database tests: one-value queries and the error text of a
// statement on a data-access Connection.

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"

#include <QString>
#include <QVariant>

namespace r14::hostdb::test {

inline QVariant scalar(db::Connection& connection, const QString& sql)
{
    db::Query query(connection);
    query.setText(sql);
    query.open();
    return query.eof() ? QVariant() : query.value(0);
}

// The DbError message of running sql, or an empty text when it succeeds.
inline QString errorOf(db::Connection& connection, const QString& sql)
{
    try {
        db::Query query(connection);
        query.setText(sql);
        if (sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
            query.open();
        else
            query.execute();
        return {};
    } catch (const db::DbError& e) {
        return e.message();
    }
}

} // namespace r14::hostdb::test
