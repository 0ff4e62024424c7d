#pragma once
// SQLite's DISTINCT of one SELECT, done by the reader instead of the database: the statement
// runs without its DISTINCT and the reader passes over each row whose values equal an earlier
// row's. The database put every candidate row, all its columns, into a record and a temporary
// b-tree to find the equal ones; here a row costs a hash of its values.
//
// Values compare as SQLite's DISTINCT compares them under the BINARY collation: NULLs equal,
// an integer and a real equal when they are the same number, texts and blobs by their bytes,
// and no value of one of these kinds equal to a value of another. A row is known by a 128-bit
// hash of its values keyed at random for each reader, so that no two different rows of a
// result can be taken for equal but by a chance of about one in 10^28 for a million rows.
//
// For statements whose columns compare under BINARY (a column declared with another collation
// would make SQLite's DISTINCT find other equal rows): the caller asks for it. The statement's
// text without its DISTINCT: withoutDistinct() (sql_union.h).

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3_stmt;
struct sqlite3_value;

namespace r14::db {

class DistinctRows
{
public:
    DistinctRows();

    // Whether the statement's current row is the first with its values; the next call with an
    // equal row says false.
    bool isFirst(sqlite3_stmt* statement);
    // The current row's values as isFirst() read them (sqlite3_column_value), for the reader
    // of the row on the same thread until the next step.
    const std::vector<sqlite3_value*>& values() const { return m_columns; }

private:
    struct Slot
    {
        std::uint64_t a = 0;
        std::uint64_t b = 0; // a == b == 0: empty
    };
    void grow();

    std::uint64_t m_keyA;
    std::uint64_t m_keyB;
    std::vector<sqlite3_value*> m_columns;
    std::string m_values; // the current row's values, as compared
    std::vector<Slot> m_slots; // open addressing, at most half full
    size_t m_used = 0;
};

} // namespace r14::db
