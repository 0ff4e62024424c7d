/*
 * Converts between Oracle error numbers and message text: one direction reads the number from the
 * front of a message, the other builds a message from a number.
 */
#include "platform/db/db_error.h"

namespace r14::db {

DbError::DbError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

int DbError::oracleCode() const
{
    // The code has to lead the message; one quoted further inside gives 0.
    const QString text = message();
    if (!text.startsWith(QLatin1String("ORA-")))
        return 0;
    bool ok = false;
    // "ORA-00942: table..." yields "00942", hence 942. Text that is not a number gives 0.
    const int code = text.mid(4, 5).toInt(&ok);
    return ok ? code : 0;
}

QString oracleErrorText(int code, const QString& detail)
{
    // Pads to five digits, so 942 gives "ORA-00942: ", the form oracleCode() reads back.
    const QString prefix = QStringLiteral("ORA-%1: ").arg(code, 5, 10, QLatin1Char('0'));
    switch (code) {
    case 904: return prefix + QStringLiteral("\"%1\": invalid identifier").arg(detail);
    case 942: return prefix + QStringLiteral("table or view does not exist");
    case 988: return prefix + QStringLiteral("missing or invalid password(s)");
    case 1017: return prefix + QStringLiteral("invalid username/password; logon denied");
    case 1403: return prefix + QStringLiteral("no data found");
    case 1722: return prefix + QStringLiteral("invalid number");
    case 1924: return prefix + QStringLiteral("role '%1' not granted or does not exist").arg(detail);
    case 1979: return prefix + QStringLiteral("missing or invalid password for role '%1'").arg(detail);
    case 3114: return prefix + QStringLiteral("not connected to ORACLE");
    default: return prefix + detail;
    }
}

} // namespace r14::db
