#pragma once
// Hooks the embedded host database into the data-access layer.
//
// installHostObjects() makes every (re)open of an SQLite Connection behave like a logon to the
// host: the user name and password (User_Name / Password) are checked against "QORVA.USUARIO"
// (a mismatch fails the connect with ORA-01017) and the host's stored objects are registered
// on the new handle.

namespace r14::db {
class Connection;
}

namespace r14::hostdb {

void installHostObjects(db::Connection& connection);

} // namespace r14::hostdb
