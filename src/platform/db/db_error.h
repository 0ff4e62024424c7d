#pragma once
// The one exception type of the data-access layer. Messages that come from the database keep
// the server's shape ("ORA-00942: table or view does not exist"); the layer's own messages are
// plain sentences. A message never carries a password: none is ever put into one.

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

// Oracle's own text for the errors that this layer and the embedded database raise in its
// place, so both back ends show the same words: 904 (needs the identifier), 942, 988, 1017,
// 1403, 1722, 1924 and 1979 (need the role), 3114. Other codes give "ORA-nnnnn: " followed by
// `detail`.
QString oracleErrorText(int code, const QString& detail = QString());

} // namespace r14::db
