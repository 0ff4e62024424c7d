#include "platform/db/mem_column.h"

#include "platform/db/counting_sort.h"
#include "platform/db/value_order.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>

namespace r14::db {

namespace {

// Equal for the table: same type, both NULL or both not, and then equal values; a date-time
// also keeps its time spec (equal instants in two specs stay two values).
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.metaType() != b.metaType() || a.isNull() != b.isNull())
        return false;
    if (a.isNull())
        return true;
    if (a.typeId() == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x.timeSpec() == y.timeSpec() && x == y;
    }
    return a == b;
}

struct ValueHash
{
    size_t operator()(const QVariant& v) const
    {
        const size_t type = size_t(v.typeId());
        if (v.isNull())
            return type;
        switch (v.typeId()) {
        case QMetaType::QString: return qHash(*static_cast<const QString*>(v.constData()), type);
        case QMetaType::QDateTime: return qHash(v.toDateTime().toMSecsSinceEpoch(), type);
        case QMetaType::QDate: return qHash(v.toDate().toJulianDay(), type);
        case QMetaType::QTime: return qHash(v.toTime().msecsSinceStartOfDay(), type);
        case QMetaType::QByteArray: return qHash(v.toByteArray(), type);
        // Rare kinds: their text spreads them well enough, and equality decides.
        default: return qHash(v.toString(), type);
        }
    }
};

struct ValueEqual
{
    bool operator()(const QVariant& a, const QVariant& b) const { return sameValue(a, b); }
};

template <typename T>
std::uint64_t bitsOf(T value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    return bits;
}

template <typename T>
T valueOf(std::uint64_t bits)
{
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

struct MemColumn::Index
{
    std::unordered_map<QVariant, std::uint64_t, ValueHash, ValueEqual> places;
    struct Recent
    {
        const void* storage = nullptr;
        std::uint64_t place = 0;
    };
    static constexpr size_t kRecent = 256;
    std::array<Recent, kRecent> recent{};
    // The place of the last value that is not a held text (a NULL, a date): a column repeats
    // it row after row, and comparing it once is cheaper than hashing it (a local date-time
    // is hashed by its instant, which asks the time-zone rules).
    std::optional<std::uint64_t> lastOther;
};

namespace {

// The heap block of a text held in a QVariant, or nullptr for any other value (and for a null
// or literal text, which owns no block).
const void* sharedStorage(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return nullptr;
    return const_cast<QString*>(static_cast<const QString*>(value.constData()))->data_ptr().d_ptr();
}

// A text that QVariant finds unequal to every other text: not NULL and not empty (QVariant
// finds a NULL text and an empty one equal).
bool isTextWithCharacters(const QVariant& value)
{
    return value.typeId() == QMetaType::QString && !value.isNull()
        && !static_cast<const QString*>(value.constData())->isEmpty();
}

// Whether two texts are one view of one block (then they are equal without reading them).
bool sameView(const QVariant& a, const QVariant& b)
{
    const auto* x = static_cast<const QString*>(a.constData());
    const auto* y = static_cast<const QString*>(b.constData());
    return x->constData() == y->constData() && x->size() == y->size();
}

} // namespace

namespace {

std::uint64_t newColumnId()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

} // namespace

MemColumn::MemColumn()
    : m_id(newColumnId())
{
}

MemColumn::~MemColumn() = default;

MemColumn::MemColumn(MemColumn&& other) noexcept
    : m_id(std::exchange(other.m_id, newColumnId()))
    , m_kinds(std::move(other.m_kinds))
    , m_bits(std::move(other.m_bits))
    , m_shared(std::move(other.m_shared))
    , m_index(std::move(other.m_index))
    , m_distinctTexts(std::move(other.m_distinctTexts))
{
}

MemColumn& MemColumn::operator=(MemColumn&& other) noexcept
{
    if (this != &other) {
        MemColumn moved(std::move(other));
        std::swap(m_id, moved.m_id);
        m_kinds.swap(moved.m_kinds);
        m_bits.swap(moved.m_bits);
        m_shared.swap(moved.m_shared);
        m_index.swap(moved.m_index);
        m_distinctTexts.swap(moved.m_distinctTexts);
    }
    return *this;
}

MemColumn::Cell MemColumn::numberCell(const QVariant& value, bool& isNumber)
{
    // The kind first: most cells are texts and dates, for which asking for NULL (a call into
    // the value's type) would be wasted.
    const int type = value.typeId();
    isNumber = (type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int)
        && !value.isNull();
    if (!isNumber)
        return {Shared, 0};
    switch (type) {
    case QMetaType::Double: return {Double, bitsOf(*static_cast<const double*>(value.constData()))};
    case QMetaType::LongLong: return {LongLong, bitsOf(*static_cast<const qlonglong*>(value.constData()))};
    default: return {Int, bitsOf(qint64(*static_cast<const int*>(value.constData())))};
    }
}

std::uint64_t MemColumn::sharedIndex(const QVariant& value)
{
    if (!m_index) {
        m_shared.push_back(value);
        return m_shared.size() - 1;
    }
    // The reading layer hands the same text over as one shared string every time it meets it:
    // a string kept here is mostly found by its storage, in a small table of recent ones,
    // without hashing its characters. Only storage that the column itself holds goes into that
    // table, so it cannot be freed and reused for another text while loading.
    const void* storage = sharedStorage(value);
    Index::Recent* recent = nullptr;
    if (storage) {
        recent = &m_index->recent[(reinterpret_cast<std::uintptr_t>(storage) >> 4) % Index::kRecent];
        if (recent->storage == storage && sameView(m_shared[size_t(recent->place)], value))
            return recent->place;
    } else if (const auto last = m_index->lastOther; last && sameValue(m_shared[size_t(*last)], value)) {
        return *last;
    }
    const auto [it, added] = m_index->places.try_emplace(value, m_shared.size());
    if (added)
        m_shared.push_back(value);
    if (recent && sameView(m_shared[size_t(it->second)], value))
        *recent = {storage, it->second};
    else if (!storage)
        m_index->lastOther = it->second;
    return it->second;
}

void MemColumn::append(const QVariant& value)
{
    if (!m_index && m_kinds.empty())
        m_index = std::make_unique<Index>();
    bool isNumber = false;
    Cell cell = numberCell(value, isNumber);
    if (!isNumber)
        cell.bits = sharedIndex(value);
    m_kinds.push_back(cell.kind);
    m_bits.push_back(cell.bits);
}

void MemColumn::finishLoading()
{
    // Loading gave every different value its own place, so two places of texts that have
    // characters hold different texts: group breaks tell them apart without building them. A
    // NULL or empty text is left out, as QVariant finds the two equal.
    if (m_index) {
        m_distinctTexts.assign(m_shared.size(), false);
        for (size_t i = 0; i < m_shared.size(); ++i)
            m_distinctTexts[i] = isTextWithCharacters(m_shared[i]);
    }
    m_index.reset();
    m_kinds.shrinkToFit();
    m_bits.shrinkToFit();
    m_shared.shrink_to_fit();
}

void MemColumn::append(const MemColumn& other)
{
    if (!m_index && m_kinds.empty())
        m_index = std::make_unique<Index>();
    // Each of the other column's values is looked for once, as append(value) looks for it, not
    // once a row.
    std::vector<std::uint64_t> moved(other.m_shared.size());
    for (size_t place = 0; place < other.m_shared.size(); ++place)
        moved[place] = sharedIndex(other.m_shared[place]);
    for (size_t row = 0; row < other.m_kinds.size(); ++row) {
        const Kind kind = other.m_kinds[row];
        const std::uint64_t bits = other.m_bits[row];
        m_kinds.push_back(kind);
        m_bits.push_back(kind == Shared ? moved[size_t(bits)] : bits);
    }
}

QVariant MemColumn::at(qsizetype row) const
{
    const std::uint64_t bits = m_bits[size_t(row)];
    switch (m_kinds[size_t(row)]) {
    case Double: return QVariant(valueOf<double>(bits));
    case LongLong: return QVariant(valueOf<qlonglong>(bits));
    case Int: return QVariant(int(valueOf<qint64>(bits)));
    case Shared: break;
    }
    return m_shared[size_t(bits)];
}

MemColumn::Key MemColumn::key(qsizetype row) const
{
    return {m_id, m_bits[size_t(row)], std::uint8_t(m_kinds[size_t(row)])};
}

bool MemColumn::sameAs(qsizetype rowA, qsizetype rowB) const
{
    const size_t a = size_t(rowA), b = size_t(rowB);
    if (m_kinds[a] == m_kinds[b]) {
        switch (m_kinds[a]) {
        case Double: // as QVariant compares them: exactly, NaN unequal to itself, 0.0 equal to -0.0
            return valueOf<double>(m_bits[a]) == valueOf<double>(m_bits[b]);
        case LongLong:
        case Int:
            return m_bits[a] == m_bits[b];
        case Shared:
            if (m_bits[a] == m_bits[b])
                return true;
            if (isDistinctText(m_bits[a]) && isDistinctText(m_bits[b]))
                return false;
            break;
        }
    }
    // An int beside a double, an edited value (not shared with an equal one), a NULL beside an
    // empty text, dates: ask QVariant.
    return at(rowA) == at(rowB);
}

double MemColumn::number(qsizetype row, bool* isNull) const
{
    const std::uint64_t bits = m_bits[size_t(row)];
    *isNull = false;
    switch (m_kinds[size_t(row)]) {
    case Double: return valueOf<double>(bits);
    case LongLong: return double(valueOf<qlonglong>(bits));
    case Int: return double(valueOf<qint64>(bits));
    case Shared: break;
    }
    const QVariant& v = m_shared[size_t(bits)];
    *isNull = v.isNull();
    return *isNull ? 0.0 : v.toDouble();
}

void MemColumn::set(qsizetype row, const QVariant& value)
{
    bool isNumber = false;
    Cell cell = numberCell(value, isNumber);
    if (!isNumber)
        cell.bits = sharedIndex(value);
    m_kinds[size_t(row)] = cell.kind;
    m_bits[size_t(row)] = cell.bits;
}

namespace {

constexpr std::uint64_t kSignBit = std::uint64_t(1) << 63;

// Keys whose unsigned order is the numbers' order (compareDoubles: NaN first, -0.0 equal to
// 0.0; integers as themselves).
std::uint64_t orderedKey(double number)
{
    if (std::isnan(number))
        return 0;
    const std::uint64_t bits = bitsOf(number == 0.0 ? 0.0 : number);
    return (bits & kSignBit) ? ~bits : bits | kSignBit;
}

std::uint64_t orderedKey(qint64 number)
{
    return std::uint64_t(number) ^ kSignBit;
}

// Sorts by key, eleven bits at a time from the lowest (a digit all keys share moves nothing):
// a comparison sort of a report's distinct sequence numbers or times mostly waited on branches
// it could not predict.
void radixSort(std::vector<std::pair<std::uint64_t, std::uint32_t>>& items)
{
    constexpr int kDigitBits = 11;
    constexpr size_t kDigits = size_t(1) << kDigitBits;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> scratch;
    for (int shift = 0; shift < 64; shift += kDigitBits) {
        countingSort(items, scratch, kDigits, [shift](const auto& item) {
            return size_t(item.first >> shift) & (kDigits - 1);
        });
    }
}

} // namespace

std::vector<std::uint32_t> MemColumn::ranks() const
{
    const size_t places = m_shared.size(), rows = m_kinds.size();
    std::vector<std::uint32_t> rowRanks(rows, 0);
    const bool sharedValues =
        std::any_of(m_shared.begin(), m_shared.end(), [](const QVariant& v) { return !v.isNull(); });
    size_t doubles = 0, shared = 0;
    m_kinds.forEach([&](Kind kind) {
        doubles += kind == Double;
        shared += kind == Shared;
    });
    const size_t integers = rows - doubles - shared;

    // The usual numeric column: numbers of one kind beside NULLs. Sorted as keys with their
    // rows beside them, the sort reads memory in order, not each row's cell.
    if (!sharedValues && (doubles == 0 || integers == 0)) {
        std::vector<std::pair<std::uint64_t, std::uint32_t>> numbers;
        numbers.reserve(doubles + integers);
        for (size_t row = 0; row < rows; ++row) {
            if (m_kinds[row] == Double)
                numbers.emplace_back(orderedKey(valueOf<double>(m_bits[row])), std::uint32_t(row));
            else if (m_kinds[row] != Shared)
                numbers.emplace_back(orderedKey(valueOf<qint64>(m_bits[row])), std::uint32_t(row));
        }
        radixSort(numbers);
        std::uint32_t rank = 0;
        for (size_t i = 0; i < numbers.size(); ++i) {
            if (i == 0 || numbers[i - 1].first != numbers[i].first)
                ++rank;
            rowRanks[numbers[i].second] = rank;
        }
        return rowRanks;
    }

    // Anything else: each value of the table that is not NULL (a text or date is there once
    // however many rows hold it) and each number, held in its row. An entry below `places` is
    // a place of the table, one above is places + a row.
    std::vector<std::uint32_t> entries;
    for (size_t place = 0; place < places; ++place) {
        if (!m_shared[place].isNull())
            entries.push_back(std::uint32_t(place));
    }
    for (size_t row = 0; row < rows; ++row) {
        if (m_kinds[row] != Shared)
            entries.push_back(std::uint32_t(places + row));
    }
    const auto compare = [&](std::uint32_t a, std::uint32_t b) {
        return compareValues(a < places ? m_shared[a] : at(qsizetype(a - places)),
                             b < places ? m_shared[b] : at(qsizetype(b - places)));
    };
    std::sort(entries.begin(), entries.end(),
              [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });

    std::vector<std::uint32_t> placeRanks(places, 0);
    std::uint32_t rank = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i == 0 || compare(entries[i - 1], entries[i]) != 0)
            ++rank;
        const std::uint32_t e = entries[i];
        (e < places ? placeRanks[e] : rowRanks[e - places]) = rank;
    }
    for (size_t row = 0; row < rows; ++row) {
        if (m_kinds[row] == Shared)
            rowRanks[row] = placeRanks[size_t(m_bits[row])];
    }
    return rowRanks;
}

void MemColumn::permute(const std::vector<int>& order, Spare& spare)
{
    // A column of one value throughout (the run's user, line, a constant) stays as it is.
    if (m_kinds.empty())
        return;
    bool uniform = true;
    m_kinds.forEach([&](Kind k) { uniform = uniform && k == m_kinds[0]; });
    m_bits.forEach([&](std::uint64_t b) { uniform = uniform && b == m_bits[0]; });
    if (uniform)
        return;
    spare.kinds.resize(order.size());
    spare.bits.resize(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        spare.kinds[i] = m_kinds[size_t(order[i])];
        spare.bits[i] = m_bits[size_t(order[i])];
    }
    m_kinds.swap(spare.kinds);
    m_bits.swap(spare.bits);
}

} // namespace r14::db
