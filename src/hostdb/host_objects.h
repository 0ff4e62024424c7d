#pragma once
// The host's stored objects, implemented for the embedded SQLite database.
//
// Registered per connection (a sqlite3 handle) under the names the data-access layer's
// dialect produces (dots become two underscores):
//   ORA_SET_ROLE(role, password)          "SET ROLE QORVA_USER IDENTIFIED BY ..."; checks
//                                         "QORVA.ROLE_SENHA"; until it succeeds every read of
//                                         a QORVA* table is refused (ORA-00942)
//   QORVA__SET_NLS_PARAMETERS()           session date format DD/MM/YYYY, decimal comma;
//                                         readable through NLS_SESSION_PARAMETER(name)
//   QORVA__PKG_QORVA__SET_EMPRESA(x)      current company of this connection
//   QORVA__PKG_QORVA__GET_EMPRESA()       that company, NULL until set
//   QORVA__PERMISSAO_EMPRESA(c)           1 when "QORVA.USUARIO_EMPRESA" pairs the connected
//                                         user with c, else 0
//   QORVA_VEN__NOTAS_PEDIDO(seq)          the order's invoice numbers, ascending, ", "-joined
//   QORVA_PEC__PKG_DESTINO_ABATE__CONCATENA_DESTINO(reg, side, entry)
//                                         SIGLA of the destinations of side 'A' or 'B', or of
//                                         those listed for both sides for 'AB'; distinct,
//                                         ascending, ", "-joined; NULL when none
//   SYSDATE()                             local clock in whole seconds, or the value held in
//                                         "QORVA.FIXED_DATE"
// The functions read their backing tables on their own behalf (as the host's definer-rights
// packages do), so they work before the role is enabled. Errors are reported in Oracle's
// shape ("ORA-nnnnn: ...").

#include <QString>

struct sqlite3;

namespace r14::hostdb {

inline constexpr char kRoleName[] = "QORVA_USER";
inline constexpr char kLogonDenied[] = "ORA-01017: invalid username/password; logon denied";

// Throws HostDbError(kLogonDenied) unless "QORVA.USUARIO" holds the user (any case) with a
// hash of this password.
void checkLogon(sqlite3* db, const QString& userName, const QString& password);

// Registers the stored objects and the role guard on an open handle; userName is the
// connected user. Per-connection state (role, company, language settings) belongs to the
// handle and is released with it.
void registerHostObjects(sqlite3* db, const QString& userName);

} // namespace r14::hostdb
