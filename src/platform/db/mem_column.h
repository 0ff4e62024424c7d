#pragma once
// One column of a MemDataset, held in 9 bytes a cell whatever the value's kind: a kind byte and
// eight bytes that are the number itself (double, qlonglong, int) or the place of the value in
// the column's table of distinct values (texts, dates, times, NULLs and anything else). A
// report repeats its codes, names and dates on every row, so the table stays short; a QVariant
// a cell took 32 bytes, most of a large report's memory.
//
// Values come back exactly as they went in: their type, NULL apart from an empty text, a
// double's every bit, a date-time's time spec.

#include "platform/db/block_array.h"

#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

namespace r14::db {

class MemColumn
{
public:
    MemColumn();
    ~MemColumn();
    MemColumn(MemColumn&&) noexcept;
    MemColumn& operator=(MemColumn&&) noexcept;

    qsizetype size() const { return qsizetype(m_kinds.size()); }

    // While loading: an equal value appended before is shared, not stored again.
    void append(const QVariant& value);
    // Ends loading: frees what finding equal values needed and the growth room.
    void finishLoading();
    // While loading: appends the rows of another column (loaded elsewhere, a result read in
    // parts) as append(value) would append each of them.
    void append(const MemColumn& other);

    QVariant at(qsizetype row) const;
    // Names a cell's value among the values of every column of the process: two cells with
    // one key hold the same value, however long either column lives (equal values may have
    // different keys). For callers that keep what they made of a value, such as its text.
    struct Key
    {
        std::uint64_t column = 0;
        std::uint64_t bits = 0;
        std::uint8_t kind = 0;
        bool operator==(const Key&) const = default;
    };
    Key key(qsizetype row) const;
    // Whether two rows hold equal values (QVariant's equality), mostly without building them:
    // equal values loaded into a column share one place.
    bool sameAs(qsizetype rowA, qsizetype rowB) const;
    // The value as a double (QVariant::toDouble), without building it for a number; `isNull`
    // tells a NULL.
    double number(qsizetype row, bool* isNull) const;
    // Replaces one value (an edit); the old one stays in the table until the column is dropped.
    void set(qsizetype row, const QVariant& value);

    // Each row's place in the order of compareValues (value_order.h): 0 for NULL, then 1, 2...
    // from the smallest value up, equal values sharing one rank.
    std::vector<std::uint32_t> ranks() const;

    // Room for permute() that the columns of one dataset pass on to each other: the rows of
    // each go into the room the previous one left, not into memory taken fresh for every
    // column (a large report's sort took as long again in the allocator and its page faults).
    class Spare;
    // Reorders the rows: row i becomes the former row order[i].
    void permute(const std::vector<int>& order, Spare& spare);

private:
    enum Kind : std::uint8_t { Shared, Double, LongLong, Int };

public:
    class Spare
    {
        friend class MemColumn;
        BlockArray<Kind> kinds;
        BlockArray<std::uint64_t> bits;
    };

private:
    struct Cell
    {
        Kind kind;
        std::uint64_t bits;
    };
    static Cell numberCell(const QVariant& value, bool& isNumber);
    std::uint64_t sharedIndex(const QVariant& value);

    bool isDistinctText(std::uint64_t place) const
    {
        return place < m_distinctTexts.size() && m_distinctTexts[size_t(place)];
    }

    struct Index; // equal values while loading
    // This column's name in keys: its table of values only grows, so a place names one value
    // for as long as the column lives. A column moved from takes a new one.
    std::uint64_t m_id;
    BlockArray<Kind> m_kinds;
    BlockArray<std::uint64_t> m_bits;
    std::vector<QVariant> m_shared;
    std::unique_ptr<Index> m_index;
    std::vector<bool> m_distinctTexts; // by place: a text with characters, found once at loading
};

} // namespace r14::db
