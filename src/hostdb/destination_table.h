#pragma once
// The destination lists of every carcass, read from the carcasses' destinations in one pass: a
// large report asks for the list of nearly every carcass side, and one read of the whole table
// costs what a few dozen reads of one carcass's rows do.
//
// The lists are those the reads of one carcass give: a side's codes, or for both sides the
// codes of the destinations that both sides have, each code once, in byte order (SQLite's
// BINARY collation), joined with ", ".

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace r14::hostdb {

class SqliteStatement;

enum class CarcassSide { A, B, Both, Other };

// The codes each once, in byte order, joined with ", "; none when there are no codes.
std::optional<std::string> codeList(std::vector<std::string> codes);

class DestinationTable
{
public:
    // From the rows of (destination, code) of every destination that has a code, and the rows
    // of (carcass, side, destination) ordered by carcass. False, and the table stays empty,
    // when a carcass or destination is not a whole number (a read of one carcass would compare
    // such values in ways of its own), or past 64 destinations or codes.
    bool load(SqliteStatement& codes, SqliteStatement& rows);
    bool isLoaded() const { return m_loaded; }
    void clear();
    // The list of a carcass's side (A, B or Both); none for a carcass without codes there.
    const std::optional<std::string>& list(sqlite3_int64 carcass, CarcassSide side) const;

private:
    struct Carcass
    {
        sqlite3_int64 id = 0;
        std::array<std::uint32_t, 3> lists{}; // by side: A, B, both; places in m_lists
    };
    std::uint32_t place(std::uint64_t codes);

    bool m_loaded = false;
    std::vector<std::optional<std::string>> m_lists{std::nullopt}; // a few distinct lists
    std::unordered_map<std::uint64_t, std::uint32_t> m_places;      // by their codes, as bits
    std::vector<std::string> m_codes;                               // in byte order, while loading
    std::vector<Carcass> m_carcasses; // by id
};

} // namespace r14::hostdb
