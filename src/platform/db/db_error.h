#pragma once
// The one exception type of the data-access layer. Messages that come from the database keep
// the server's shape ("ORA-00942: table or view does not exist"); the layer's own messages are
// plain sentences. A message never carries a password: Connection scrubs it before throwing.

#include <QString>
#include <stdexcept>

namespace r14::db {

class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString& message);

    QString message() const { return QString::fromUtf8(what()); }
    // The five-digit server code of an "ORA-nnnnn: ..." message, 0 for others.
    int oracleCode() const;
};

} // namespace r14::db
