#include "platform/db/distinct_rows.h"

#include <QHashFunctions>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <cmath>
#include <optional>

namespace r14::db {

namespace {

template <typename T>
void appendBytes(std::string& out, const T& value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A real that is a whole number within the integers' range, as that integer: SQLite's DISTINCT
// takes 2 and 2.0 for one value.
std::optional<std::int64_t> wholeNumber(double value)
{
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (std::trunc(value) != value || value < -limit || value >= limit)
        return std::nullopt;
    return std::int64_t(value);
}

} // namespace

DistinctRows::DistinctRows()
    : m_keyA(QRandomGenerator::system()->generate64())
    , m_keyB(QRandomGenerator::system()->generate64())
    , m_slots(1024)
{
}

bool DistinctRows::isFirst(sqlite3_stmt* statement)
{
    m_values.clear();
    const int count = sqlite3_column_count(statement);
    m_columns.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        // One call on the statement a column: each takes the connection's mutex, and three of
        // them a value cost as much as the database's DISTINCT. The value is read on the
        // thread that steps the statement, which has the connection to itself meanwhile.
        sqlite3_value* value = m_columns[size_t(i)] = sqlite3_column_value(statement, i);
        const int type = sqlite3_value_type(value);
        switch (type) {
        case SQLITE_NULL: m_values += 'N'; break;
        case SQLITE_INTEGER:
            m_values += 'I';
            appendBytes(m_values, std::int64_t(sqlite3_value_int64(value)));
            break;
        case SQLITE_FLOAT: {
            const double real = sqlite3_value_double(value);
            if (const auto whole = wholeNumber(real)) {
                m_values += 'I';
                appendBytes(m_values, *whole);
            } else {
                m_values += 'F';
                appendBytes(m_values, real);
            }
            break;
        }
        default: {
            // The bytes first, then their count; TEXT read as a blob is documented as the text
            // unchanged.
            const void* bytes = sqlite3_value_blob(value);
            const auto size = std::uint32_t(sqlite3_value_bytes(value));
            m_values += type == SQLITE_TEXT ? 'T' : 'B';
            appendBytes(m_values, size);
            if (size > 0)
                m_values.append(static_cast<const char*>(bytes), size);
        }
        }
    }
    Slot row{qHashBits(m_values.data(), m_values.size(), size_t(m_keyA)),
             qHashBits(m_values.data(), m_values.size(), size_t(m_keyB))};
    if (row.a == 0 && row.b == 0)
        row.b = 1;
    const size_t mask = m_slots.size() - 1;
    for (size_t at = size_t(row.a) & mask;; at = (at + 1) & mask) {
        Slot& slot = m_slots[at];
        if (slot.a == row.a && slot.b == row.b)
            return false;
        if (slot.a == 0 && slot.b == 0) {
            slot = row;
            if (++m_used * 2 > m_slots.size())
                grow();
            return true;
        }
    }
}

void DistinctRows::grow()
{
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.a == 0 && slot.b == 0)
            continue;
        size_t at = size_t(slot.a) & mask;
        while (m_slots[at].a != 0 || m_slots[at].b != 0)
            at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}

} // namespace r14::db
