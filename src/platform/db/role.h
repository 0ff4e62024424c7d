#pragma once
// Enabling a password-protected role on a connection ("SET ROLE r IDENTIFIED BY pw").
//
// The statement's text holds the password, and a server or driver error may quote the text
// it was given. So its text is never echoed: a failure is reported in words composed here from
// the error's code and the role's name, or as one of SQLite's fixed texts, none of which can
// hold the password.

#include <QString>

namespace r14::db {

class Connection;

// Opens the connection when needed, then enables the role. Role and password must be plain
// words (letters, digits, _, $, #): anything else would change the statement, and is refused
// with ORA-00988 (the password) or ORA-01924 (the role) before anything runs.
// Throws DbError: "ORA-01979: missing or invalid password for role 'R'" and the like.
void enableRole(Connection& connection, const QString& role, const QString& password);

} // namespace r14::db
