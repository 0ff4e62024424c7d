#include "hostdb/destination_table.h"

#include "hostdb/sqlite_util.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace r14::hostdb {

namespace {

struct SideRow
{
    sqlite3_int64 destination;
    std::string code;
};

// The codes of the rows whose destination the other side has too.
std::vector<std::string> sharedCodes(const std::vector<SideRow>& a, const std::vector<SideRow>& b)
{
    std::vector<std::string> codes;
    for (const SideRow& row : a) {
        if (std::any_of(b.begin(), b.end(), [&](const SideRow& other) { return other.destination == row.destination; }))
            codes.push_back(row.code);
    }
    return codes;
}

std::vector<std::string> codesOf(const std::vector<SideRow>& rows)
{
    std::vector<std::string> codes;
    codes.reserve(rows.size());
    for (const SideRow& row : rows)
        codes.push_back(row.code);
    return codes;
}

} // namespace

std::optional<std::string> codeList(std::vector<std::string> codes)
{
    if (codes.empty())
        return std::nullopt;
    std::sort(codes.begin(), codes.end()); // byte order, as SQLite's BINARY collation
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    std::string out = codes.front();
    for (size_t k = 1; k < codes.size(); ++k)
        out.append(", ").append(codes[k]);
    return out;
}

bool DestinationTable::load(SqliteStatement& rows)
{
    clear();
    sqlite3_stmt* stmt = rows.handle();
    std::vector<SideRow> sides[2];
    bool any = false;
    sqlite3_int64 current = 0;
    const auto endCarcass = [&] {
        if (any) {
            m_carcasses.push_back({current,
                                   {place(codeList(codesOf(sides[0]))), place(codeList(codesOf(sides[1]))),
                                    place(codeList(sharedCodes(sides[0], sides[1])))}});
        }
        sides[0].clear();
        sides[1].clear();
    };
    while (rows.step()) {
        if (sqlite3_column_type(stmt, 0) != SQLITE_INTEGER || sqlite3_column_type(stmt, 2) != SQLITE_INTEGER) {
            clear();
            return false;
        }
        const sqlite3_int64 carcass = sqlite3_column_int64(stmt, 0);
        if (!any || carcass != current) {
            endCarcass();
            current = carcass;
            any = true;
        }
        // A side is the text "A" or "B" exactly, as the reads of one carcass compare it.
        const auto* side = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const int sideBytes = sqlite3_column_bytes(stmt, 1);
        const int index = sideBytes == 1 && side && *side == 'A' ? 0 : sideBytes == 1 && side && *side == 'B' ? 1 : -1;
        const auto* code = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
        if (index >= 0 && code)
            sides[index].push_back({sqlite3_column_int64(stmt, 2),
                                    std::string(code, size_t(sqlite3_column_bytes(stmt, 3)))});
    }
    endCarcass();
    m_loaded = true;
    return true;
}

void DestinationTable::clear()
{
    m_loaded = false;
    m_lists.assign(1, std::nullopt);
    m_places.clear();
    m_carcasses.clear();
    m_carcasses.shrink_to_fit();
}

const std::optional<std::string>& DestinationTable::list(sqlite3_int64 carcass, CarcassSide side) const
{
    const auto it = std::lower_bound(m_carcasses.begin(), m_carcasses.end(), carcass,
                                     [](const Carcass& c, sqlite3_int64 id) { return c.id < id; });
    if (it == m_carcasses.end() || it->id != carcass || side == CarcassSide::Other)
        return m_lists.front();
    return m_lists[it->lists[size_t(side)]];
}

std::uint32_t DestinationTable::place(std::optional<std::string> list)
{
    if (!list)
        return 0;
    const auto [it, added] = m_places.try_emplace(*list, std::uint32_t(m_lists.size()));
    if (added)
        m_lists.push_back(std::move(list));
    return it->second;
}

} // namespace r14::hostdb
