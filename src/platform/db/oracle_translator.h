#pragma once
// Rewrites the library's Oracle SQL so that the embedded SQLite database runs it unchanged.
//
// Supported, always outside string literals, quoted identifiers and comments:
//  - host-schema table names (QORVA_VEN.PEDIDO, any case) -> "QORVA_VEN.PEDIDO";
//  - stored functions: a host-schema name of three parts, or of two parts followed by "(",
//    -> QORVA__PKG_QORVA__GET_EMPRESA(...), "()" added when the text has no argument list;
//  - SYSDATE -> SYSDATE(), USER -> the connected user's name in upper case as a literal,
//    DUAL -> a one-row source, the empty literal '' -> NULL (Oracle has no empty string);
//  - a || b || c -> ORA_CONCAT(a, b, c), so NULL concatenates as an empty text;
//  - a date text literal compared with one operand (x = '05/12/2026', x BETWEEN ... AND ...)
//    -> ORA_DATE_COMPARAND(x, '05/12/2026'), read as a date where x holds one (so is a
//    parameter bound to such a text);
//  - whole statements "BEGIN p1(args); p2; END;" -> one SELECT calling each procedure's
//    function, and "SET ROLE R IDENTIFIED BY pw" -> SELECT ORA_SET_ROLE('R', 'pw').
// Not supported: PL/SQL blocks with anything but procedure calls (they raise DbError), the
// (+) outer-join notation, q'[...]' literals.
// Parameter tokens (:NAME) are left in place for the statement object to bind.

#include "platform/db/sql_lexer.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace r14::db {

// The host's schemas, all kept in the one embedded database file.
const QStringList& hostSchemas();

// `dateTextParams`: the parameters (names in upper case) bound to a text the session's date
// format reads; compared with one operand, they are read against it as a date text literal is.
SqlTokens translateOracleToSqlite(const SqlTokens& tokens, const QString& userName,
                                  const QSet<QString>& dateTextParams = {});
QString translateOracleToSqlite(const QString& sql, const QString& userName);

// The SQLite function name for a dotted stored-object name: each dot becomes two underscores,
// letters in upper case ("qorva.pkg_qorva.get_empresa" -> "QORVA__PKG_QORVA__GET_EMPRESA").
QString sqliteFunctionName(const QString& dottedName);

} // namespace r14::db
