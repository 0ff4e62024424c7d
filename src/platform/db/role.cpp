#include "platform/db/role.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace r14::db {

namespace {

bool isPlainWord(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9_$#]+$"));
    return word.match(text).hasMatch();
}

// SQLite's texts for its primary result codes ("database is locked"): fixed words, so a
// message equal to one of them holds nothing of the statement.
bool isSqliteFixedText(const QString& message)
{
    for (int code = SQLITE_ERROR; code <= SQLITE_NOTADB; ++code) {
        if (message == QLatin1String(sqlite3_errstr(code)))
            return true;
    }
    return false;
}

// What the failed role statement may say, built from parts that hold no secret.
QString roleErrorText(const DbError& error, const QString& role)
{
    switch (const int code = error.oracleCode()) {
    case 0:
        if (isSqliteFixedText(error.message()))
            return error.message();
        return QStringLiteral("Cannot enable role '%1': the statement failed").arg(role);
    case 942: case 988: case 1017: case 1403: case 1722: case 3114:
        return oracleErrorText(code);
    case 1924: case 1979:
        return oracleErrorText(code, role);
    default:
        return oracleErrorText(code, QStringLiteral("cannot enable role '%1'").arg(role));
    }
}

} // namespace

void enableRole(Connection& connection, const QString& role, const QString& password)
{
    if (!isPlainWord(role))
        throw DbError(oracleErrorText(1924, role));
    if (!isPlainWord(password))
        throw DbError(oracleErrorText(988));
    // Opened first so that a failure to connect keeps its own words.
    connection.open();
    Query query(connection);
    query.setTextWithSecret(QStringLiteral("SET ROLE %1 IDENTIFIED BY ").arg(role), password);
    try {
        query.execute();
    } catch (const DbError& e) {
        throw DbError(roleErrorText(e, role.toUpper()));
    }
}

} // namespace r14::db
