#pragma once
// One state of an embedded database file for every statement that reads it while the hold
// lasts: the statements of this session, and those of other sessions that start reading
// before it ends.
//
// A session keeps the state it read first for as long as one of its statements is reading,
// so the hold is a statement left at its first row. Another session started meanwhile sees the
// same state when the file keeps a rollback journal: no writer can commit while a session reads.
// With a write-ahead log each session reads the state of its own start, which may be newer:
// coversOtherSessions() says which (and says no inside a transaction of the session, whose
// own writes the others do not see), and a result read in parts on two sessions is then read
// on one.
//
// Writers wait (or fail as busy) while the hold lasts: hold only for the time of one read.

struct sqlite3_stmt;

namespace r14::db {

class Connection;

class ReadHold
{
public:
    // Begins the hold on an open SQLite connection; on any other, holds nothing.
    explicit ReadHold(Connection& connection);
    ~ReadHold();
    ReadHold(const ReadHold&) = delete;
    ReadHold& operator=(const ReadHold&) = delete;

    // Whether sessions that start reading while the hold lasts read the state this one reads.
    bool coversOtherSessions() const { return m_coversOthers; }

private:
    sqlite3_stmt* m_statement = nullptr;
    bool m_coversOthers = false;
};

} // namespace r14::db
