#include "platform/db/db_error.h"

namespace r14::db {

DbError::DbError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

int DbError::oracleCode() const
{
    const QString text = message();
    if (!text.startsWith(QLatin1String("ORA-")))
        return 0;
    bool ok = false;
    const int code = text.mid(4, 5).toInt(&ok);
    return ok ? code : 0;
}

} // namespace r14::db
