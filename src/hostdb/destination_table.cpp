/*
 * Keeps, for each carcass read, the destination codes of side A, of side B and of the destinations
 * both sides share, as sorted comma-separated lists. load() first turns destinations and codes
 * into bits, then folds the carcass rows into one mask per side. place() stores each distinct code
 * set once, and carcasses refer to it by index. list() finds a carcass by binary search, so the
 * rows must arrive in ascending carcass id. After a failed load() the table is empty and list()
 * gives nullopt.
 */
#include "hostdb/destination_table.h"

#include "hostdb/sqlite_util.h"

#include <algorithm>
#include <utility>

namespace r14::hostdb {

std::optional<std::string> codeList(std::vector<std::string> codes)
{
    if (codes.empty())
        return std::nullopt;
    std::sort(codes.begin(), codes.end()); // byte order, as SQLite's BINARY collation
    // unique() drops only adjacent repeats, hence the sort before it: B, A, B becomes "A, B".
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    std::string out = codes.front();
    for (size_t k = 1; k < codes.size(); ++k)
        out.append(", ").append(codes[k]);
    return out;
}

bool DestinationTable::load(SqliteStatement& codes, SqliteStatement& rows)
{
    clear();
    // Destinations and codes as bits: a side's destinations are a mask, and so are the codes
    // of its list (one destination may have several codes should its key repeat).
    std::vector<std::pair<sqlite3_int64, std::string>> coded;
    while (codes.step()) {
        sqlite3_stmt* stmt = codes.handle();
        const auto* code = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        if (sqlite3_column_type(stmt, 0) != SQLITE_INTEGER || !code)
            return false;
        coded.emplace_back(sqlite3_column_int64(stmt, 0), std::string(code, size_t(sqlite3_column_bytes(stmt, 1))));
    }
    for (const auto& [destination, code] : coded)
        m_codes.push_back(code);
    std::sort(m_codes.begin(), m_codes.end()); // byte order, as SQLite's BINARY collation
    m_codes.erase(std::unique(m_codes.begin(), m_codes.end()), m_codes.end());
    std::vector<sqlite3_int64> destinations;
    std::vector<std::uint64_t> codesOf; // by destination's place
    for (const auto& [destination, code] : coded) {
        auto at = std::find(destinations.begin(), destinations.end(), destination);
        if (at == destinations.end()) {
            destinations.push_back(destination);
            codesOf.push_back(0);
            at = destinations.end() - 1;
        }
        // A code's bit is its position in the sorted m_codes, so place() reads the bits upwards
        // and gets the codes in order.
        const auto bit = std::lower_bound(m_codes.begin(), m_codes.end(), code) - m_codes.begin();
        codesOf[size_t(at - destinations.begin())] |= std::uint64_t(1) << bit;
    }
    if (destinations.size() > 64 || m_codes.size() > 64) {
        clear();
        return false;
    }
    const auto codesOfMask = [&](std::uint64_t mask) {
        std::uint64_t out = 0;
        for (size_t d = 0; d < destinations.size(); ++d)
            if (mask & (std::uint64_t(1) << d))
                out |= codesOf[d];
        return out;
    };

    std::uint64_t sides[2] = {0, 0}; // the current carcass's destinations, by side
    bool any = false;
    sqlite3_int64 current = 0;
    const auto endCarcass = [&] {
        if (any) {
            // The shared list intersects destinations, not codes: masks 011 and 110 share only
            // 010. Two different destinations with the same code, one on each side, therefore add
            // nothing to it.
            m_carcasses.push_back({current,
                                   {place(codesOfMask(sides[0])), place(codesOfMask(sides[1])),
                                    place(codesOfMask(sides[0] & sides[1]))}});
        }
        sides[0] = sides[1] = 0;
    };
    while (rows.step()) {
        sqlite3_stmt* stmt = rows.handle();
        if (sqlite3_column_type(stmt, 0) != SQLITE_INTEGER || sqlite3_column_type(stmt, 2) != SQLITE_INTEGER) {
            clear();
            return false;
        }
        const sqlite3_int64 carcass = sqlite3_column_int64(stmt, 0);
        // Rows of one carcass must be adjacent, since a change of id closes the previous entry.
        // The flag is needed because current starts at 0, which could also be a real id.
        if (!any || carcass != current) {
            endCarcass();
            current = carcass;
            any = true;
        }
        // A side is the text "A" or "B" exactly, as the reads of one carcass compare it; a
        // destination without a code lists nothing.
        const auto* side = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const int index = sqlite3_column_bytes(stmt, 1) != 1 || !side ? -1 : *side == 'A' ? 0 : *side == 'B' ? 1 : -1;
        const auto at = std::find(destinations.begin(), destinations.end(), sqlite3_column_int64(stmt, 2));
        if (index >= 0 && at != destinations.end())
            sides[index] |= std::uint64_t(1) << (at - destinations.begin());
    }
    // No later row closes the last carcass, so it is stored here; without any rows this adds
    // nothing.
    endCarcass();
    // Only place() needs the codes and the index map; the finished lists hold their own text.
    m_codes.clear();
    m_places.clear();
    m_loaded = true;
    return true;
}

void DestinationTable::clear()
{
    m_loaded = false;
    // Index 0 is reserved for "no list": place() returns it for an empty mask, and list() for an
    // unknown carcass.
    m_lists.assign(1, std::nullopt);
    m_places.clear();
    m_codes.clear();
    m_carcasses.clear();
    m_carcasses.shrink_to_fit();
}

// The reference points into m_lists, so it must not be used after the next load() or clear().
const std::optional<std::string>& DestinationTable::list(sqlite3_int64 carcass, CarcassSide side) const
{
    const auto it = std::lower_bound(m_carcasses.begin(), m_carcasses.end(), carcass,
                                     [](const Carcass& c, sqlite3_int64 id) { return c.id < id; });
    if (it == m_carcasses.end() || it->id != carcass || side == CarcassSide::Other)
        return m_lists.front();
    return m_lists[it->lists[size_t(side)]];
}

std::uint32_t DestinationTable::place(std::uint64_t codes)
{
    if (codes == 0)
        return 0;
    // The size is read before the push below, so a new set gets the index its list is about to
    // take: 1 for the first, as 0 is reserved.
    const auto [it, added] = m_places.try_emplace(codes, std::uint32_t(m_lists.size()));
    if (added) {
        std::vector<std::string> listed;
        for (size_t bit = 0; bit < m_codes.size(); ++bit) {
            if (codes & (std::uint64_t(1) << bit))
                listed.push_back(m_codes[bit]);
        }
        m_lists.push_back(codeList(std::move(listed)));
    }
    return it->second;
}

} // namespace r14::hostdb
