/*
 * Keeps a result in memory, one MemColumn for each field, and lets the caller walk, edit, search
 * and sort it. A Loader fills it: constructing one closes the old result, read() and take() add
 * parts that must agree on their fields, and finish() settles open types and opens the dataset.
 * The position is m_current with the flags m_bof and m_eof beside it. An edit lives in
 * m_editBuffer until post() writes it into the columns; moves and sorts post it first. m_rowIds
 * runs parallel to the columns and names each row by an id that sorting does not change.
 */
#include "platform/db/mem_dataset.h"

#include "platform/db/column_appender.h"
#include "platform/db/counting_sort.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/db/value_convert.h"
#include "platform/db/value_order.h"
#include "platform/db/while_waiting.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace r14::db {

// --- MemField ---------------------------------------------------------------------------------

QVariant MemField::value() const
{
    // Goes through the dataset's current row, so during an edit it gives the edited value, not the
    // stored one.
    return m_dataset->value(m_index);
}

QString MemField::asString() const
{
    return valueText(value());
}

void MemField::setValue(const QVariant& value)
{
    // Takes effect only between edit() and post() or cancel(); outside an edit the dataset throws.
    m_dataset->setValue(m_index, value);
}

// --- MemDataset: loading ----------------------------------------------------------------------

MemDataset::MemDataset(QObject* parent)
    : QObject(parent)
{
}

MemDataset::~MemDataset() = default;

// Has to be called before the load it should affect. The name is stored in upper case because
// read() looks it up that way, and close() keeps the declarations, so they hold for later results
// too.
void MemDataset::setFieldType(const QString& name, FieldType type)
{
    m_declaredTypes.insert(name.toUpper(), type);
}

void MemDataset::open(Query& query)
{
    Loader loader(*this);
    loader.read(query);
    loader.finish();
}

// The aboutToReset() sent here is answered by the reset() that either finish() or fail() sends, so
// listeners see one pair around the whole load, however many parts it has.
MemDataset::Loader::Loader(MemDataset& target)
    : m_target(target)
{
    m_target.close();
    emit m_target.aboutToReset();
}

// A loader that goes away without a successful finish() discards the rows it has read, so a
// half-loaded result is never left open.
MemDataset::Loader::~Loader()
{
    if (!m_ended)
        fail();
}

// The first part creates the fields, the columns and the appender; for each later part the
// existence of the appender means that its fields are only checked against the first.
void MemDataset::Loader::setFields(const std::vector<Field>& fields)
{
    auto& own = m_target.m_fields;
    if (m_appender) {
        const auto sameField = [](const std::unique_ptr<MemField>& mine, const Field& theirs) {
            return mine->m_name.compare(theirs.name, Qt::CaseInsensitive) == 0
                && (mine->m_type == FieldType::Unknown || mine->m_type == theirs.type);
        };
        // Names agree without regard to case, and a different number of fields fails as well. A
        // field whose type is still Unknown accepts a part of any type, since finish() settles it
        // from the values.
        if (!std::equal(own.begin(), own.end(), fields.begin(), fields.end(), sameField)) {
            QStringList names;
            for (const Field& f : fields)
                names << f.name;
            throw DbError(QStringLiteral("A part of the result has other fields: %1 against %2")
                              .arg(names.join(QStringLiteral(", ")),
                                   m_target.fieldNames().join(QStringLiteral(", "))));
        }
        return;
    }
    for (const Field& field : fields) {
        auto f = std::make_unique<MemField>();
        f->m_dataset = &m_target;
        f->m_name = field.name;
        f->m_index = int(own.size());
        f->m_type = field.type;
        own.push_back(std::move(f));
    }
    m_target.m_columns.clear();
    // The columns must exist before the appender is made, because it writes into them.
    m_target.m_columns.resize(fields.size());
    m_appender = std::make_unique<ColumnAppender>(m_target.m_columns);
}

void MemDataset::Loader::read(Query& query)
{
    try {
        if (!query.isOpen())
            query.open();
        const int count = query.fieldCount();
        std::vector<FieldType> declared(size_t(count), FieldType::Unknown);
        std::vector<Field> fields;
        for (int i = 0; i < count; ++i) {
            // A declared type wins over the one the query reports.
            declared[size_t(i)] = m_target.m_declaredTypes.value(query.fieldName(i).toUpper(), FieldType::Unknown);
            fields.push_back({query.fieldName(i),
                              declared[size_t(i)] != FieldType::Unknown ? declared[size_t(i)] : query.fieldType(i)});
        }
        setFields(fields);
        // Equal texts of a column share one buffer (reports repeat the same codes and names),
        // and a repeated text or date is converted once, in this part and the parts after it.
        if (!m_memo)
            m_memo = std::make_unique<RowMemo>(declared);
        // Ids go on from the rows already loaded: after a part of 3 rows, with ids 0 to 2, the
        // next part starts at 3. That keeps them unique over the whole result.
        auto& ids = m_target.m_rowIds;
        for (; !query.eof(); query.next()) {
            query.readRow(*m_memo, m_appender->nextRow());
            ids.push_back(int(ids.size()));
        }
    } catch (...) {
        // The query is closed on failure too, even when the caller had opened it, and all parts
        // loaded so far are dropped.
        query.close();
        fail();
        throw;
    }
    query.close();
}

// Moves the columns of another open dataset to the end of this one and closes that dataset.
// Declared types are not consulted here: the part's own field types count.
void MemDataset::Loader::take(MemDataset& rows)
{
    try {
        if (!rows.m_open)
            throw DbError(QStringLiteral("A part of the result is not open"));
        std::vector<Field> fields;
        for (const auto& f : rows.m_fields)
            fields.push_back({f->m_name, f->m_type});
        setFields(fields);
        // An edit still pending in the part is posted, so that its values come along; a required
        // field left NULL makes this throw and ends the load.
        rows.requireBrowse();
        m_appender->appendLoaded(std::move(rows.m_columns));
        rows.m_columns.clear();
        auto& ids = m_target.m_rowIds;
        for (size_t row = 0; row < rows.m_rowIds.size(); ++row)
            ids.push_back(int(ids.size()));
    } catch (...) {
        fail();
        throw;
    }
    rows.close();
}

void MemDataset::Loader::finish()
{
    try {
        // With no part given, the dataset still opens, without fields or rows.
        if (!m_appender)
            setFields({});
        m_appender->finish();
    } catch (...) {
        fail();
        throw;
    }
    // The appender must be gone before resolveUnknownTypes() reads the columns and replaces some
    // of them.
    m_appender.reset();
    m_ended = true;
    // The types can be settled only now, as a value in the last part may still widen a column's
    // kind.
    m_target.resolveUnknownTypes();
    m_target.m_open = true;
    m_target.m_current = 0;
    m_target.m_bof = true;
    m_target.m_eof = m_target.isEmpty();
    emit m_target.reset();
    emit m_target.currentRowChanged(m_target.recNo());
}

// Returns the target to its closed, empty state. It may be called more than once: after a failed
// read() the destructor finds m_ended set and no second reset() goes out.
void MemDataset::Loader::fail()
{
    if (m_ended)
        return;
    m_ended = true;
    // The appender's thread writes into the columns: it stops before they go.
    m_appender.reset();
    m_target.m_fields.clear();
    m_target.m_columns.clear();
    m_target.m_rowIds.clear();
    emit m_target.reset();
}

// Expression columns carry each value's own kind; the field takes the widest kind found and
// every value is brought to it.
void MemDataset::resolveUnknownTypes()
{
    for (auto& f : m_fields) {
        if (f->m_type != FieldType::Unknown)
            continue;
        MemColumn& column = m_columns[f->m_index];
        FieldType type = FieldType::Unknown;
        bool mixed = false;
        for (qsizetype row = 0; row < column.size(); ++row) {
            const QVariant v = column.at(row);
            if (v.isNull())
                continue;
            const FieldType t = fieldTypeOf(v.metaType());
            if (type == FieldType::Unknown)
                type = t;
            else if (t != type) {
                mixed = true;
                const bool numeric = (t == FieldType::Integer || t == FieldType::Float)
                    && (type == FieldType::Integer || type == FieldType::Float);
                // Integers beside floats widen to Float: 1 and 2.5 are both delivered as floats.
                // Any other mix, such as 1 and a date, becomes String, and once there it stays
                // String whatever follows.
                type = numeric ? FieldType::Float : FieldType::String;
            }
        }
        f->m_type = type == FieldType::Unknown ? FieldType::String : type;
        // A column with values of one kind is left as loaded. One holding nothing but NULLs
        // becomes String, and its NULLs are rewritten as text NULLs to match.
        if (mixed || type == FieldType::Unknown) {
            // Built as a new column because set() would leave each old value in the table of
            // distinct values and, with loading over, would not share equal new ones.
            MemColumn brought;
            for (qsizetype row = 0; row < column.size(); ++row) {
                const QVariant v = column.at(row);
                brought.append(f->m_type == FieldType::String
                                   ? (v.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(valueText(v)))
                                   : deliverValue(v, f->m_type));
            }
            brought.finishLoading();
            column = std::move(brought);
        }
    }
}

// Takes over another dataset's fields and rows without copying them. An edit pending on either
// side is dropped, not posted, and the source ends up closed without sending signals of its own.
void MemDataset::takeRows(MemDataset& from)
{
    close();
    from.m_editing = false;
    from.m_editBuffer.clear();
    emit aboutToReset();
    m_fields = std::move(from.m_fields);
    m_columns = std::move(from.m_columns);
    m_rowIds = std::move(from.m_rowIds);
    // The field objects move along with their addresses unchanged, so only their way back to the
    // dataset has to be set.
    for (auto& f : m_fields)
        f->m_dataset = this;
    m_open = from.m_open;
    from.m_fields.clear();
    from.m_columns.clear();
    from.m_rowIds.clear();
    from.m_open = false;
    from.m_current = 0;
    from.m_eof = from.m_bof = true;
    m_current = 0;
    m_bof = true;
    m_eof = isEmpty();
    emit reset();
    emit currentRowChanged(recNo());
}

// Drops a pending edit without posting it and destroys the field objects, so references obtained
// from field() end here. On a dataset already closed it does nothing and sends no signal.
void MemDataset::close()
{
    if (!m_open && m_fields.empty())
        return;
    emit aboutToReset();
    m_editing = false;
    m_editBuffer.clear();
    m_fields.clear();
    m_columns.clear();
    m_rowIds.clear();
    m_open = false;
    m_current = 0;
    m_eof = m_bof = true;
    emit reset();
}

// --- Fields -----------------------------------------------------------------------------------

int MemDataset::fieldIndex(const QString& name) const
{
    for (const auto& f : m_fields) {
        // When two fields share a name, the first one is found; the other can be reached only by
        // its index.
        if (f->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return f->m_index;
    }
    return -1;
}

int MemDataset::requireField(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(name));
    return i;
}

MemField& MemDataset::field(int index)
{
    if (index < 0 || index >= fieldCount())
        throw DbError(QStringLiteral("Field index %1 out of range").arg(index));
    return *m_fields[index];
}

const MemField& MemDataset::field(int index) const
{
    return const_cast<MemDataset*>(this)->field(index);
}

MemField& MemDataset::fieldByName(const QString& name)
{
    return *m_fields[requireField(name)];
}

const MemField& MemDataset::fieldByName(const QString& name) const
{
    return *m_fields[requireField(name)];
}

QStringList MemDataset::fieldNames() const
{
    QStringList names;
    for (const auto& f : m_fields)
        names.append(f->m_name);
    return names;
}

// --- Navigation -------------------------------------------------------------------------------

void MemDataset::requireBrowse()
{
    // post() throws when a required field is NULL; the caller's move or sort then does not happen
    // and the edit stays open.
    if (m_editing)
        post();
}

void MemDataset::moveTo(int row)
{
    // Callers set the flags first, so a slot of currentRowChanged() already sees the new position
    // and flags together.
    const bool changed = row != m_current;
    m_current = row;
    if (changed)
        emit currentRowChanged(row);
}

void MemDataset::first()
{
    requireBrowse();
    m_bof = true;
    m_eof = isEmpty();
    moveTo(0);
}

void MemDataset::last()
{
    requireBrowse();
    m_eof = true;
    m_bof = isEmpty();
    moveTo(qMax(0, recordCount() - 1));
}

// At the last row only m_eof changes and the row stays current. With 3 rows, two calls move from 0
// to 2 and a third sets m_eof, so a loop from first() until the end meets each row once.
void MemDataset::next()
{
    requireBrowse();
    if (m_current + 1 < recordCount()) {
        m_bof = false;
        moveTo(m_current + 1);
    } else {
        m_eof = true;
    }
}

void MemDataset::prior()
{
    requireBrowse();
    if (m_current > 0) {
        m_eof = false;
        moveTo(m_current - 1);
    } else {
        m_bof = true;
    }
}

void MemDataset::setRecNo(int row)
{
    // Checked before requireBrowse(), so a row out of range leaves a pending edit as it was.
    if (row < 0 || row >= recordCount())
        throw DbError(QStringLiteral("Record %1 out of range (%2 records)").arg(row).arg(recordCount()));
    requireBrowse();
    m_eof = m_bof = false;
    moveTo(row);
}

// --- Values -----------------------------------------------------------------------------------

QVariant MemDataset::value(int row, int col) const
{
    if (col < 0 || col >= int(m_columns.size()) || row < 0 || row >= recordCount())
        return {};
    return m_columns[size_t(col)].at(row);
}

bool MemDataset::sameValue(int rowA, int rowB, int col) const
{
    // Out of range, value() gives an invalid QVariant, so two cells that are both outside count as
    // equal.
    if (col < 0 || col >= int(m_columns.size()) || rowA < 0 || rowB < 0 || rowA >= recordCount()
        || rowB >= recordCount())
        return value(rowA, col) == value(rowB, col);
    return m_columns[size_t(col)].sameAs(rowA, rowB);
}

double MemDataset::number(int row, int col, bool* isNull) const
{
    if (col < 0 || col >= int(m_columns.size()) || row < 0 || row >= recordCount()) {
        *isNull = true;
        return 0.0;
    }
    return m_columns[size_t(col)].number(row, isNull);
}

bool MemDataset::cellKey(int row, int col, MemColumn::Key* key) const
{
    if (col < 0 || col >= int(m_columns.size()) || row < 0 || row >= recordCount())
        return false;
    *key = m_columns[size_t(col)].key(row);
    return true;
}

QVariant MemDataset::value(int col) const
{
    // Only this form sees a pending edit; value(row, col) gives the stored value even for the row
    // being edited.
    if (m_editing && col >= 0 && col < int(m_editBuffer.size()))
        return m_editBuffer[col];
    return value(m_current, col);
}

QVariant MemDataset::value(const QString& fieldName) const
{
    return value(requireField(fieldName));
}

QString MemDataset::displayText(int row, int col) const
{
    const QVariant v = value(row, col);
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A time of exactly midnight is taken as a plain date and left out.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Double: {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3, with the
        // locale's decimal sign and no group separators.
        return locale.toString(v.toDouble(), 'g', 15);
    }
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray: return QStringLiteral("(BLOB)");
    default: return v.toString();
    }
}

// Holds the row's id rather than its position, so it finds the same row after a sort. Ids start at
// 0 again with each load, so a mark does not carry over to another result.
MemDataset::Bookmark MemDataset::bookmark() const
{
    return isEmpty() ? Bookmark{} : Bookmark{m_rowIds[m_current]};
}

bool MemDataset::gotoBookmark(const Bookmark& mark)
{
    const auto it = std::find(m_rowIds.begin(), m_rowIds.end(), mark.id);
    if (!mark.isValid() || it == m_rowIds.end())
        return false;
    setRecNo(int(it - m_rowIds.begin()));
    return true;
}

// Searches the stored rows from the top, not from the current one, and goes to the first match. A
// NULL matches only a NULL, and `cs` matters only for String fields. Without a match, the position
// and a pending edit stay as they are.
bool MemDataset::locate(const QString& fieldName, const QVariant& value, Qt::CaseSensitivity cs)
{
    const int col = requireField(fieldName);
    const FieldType type = m_fields[col]->m_type;
    QVariant wanted;
    try {
        wanted = coerceValue(value, type);
    } catch (const DbError&) {
        return false; // a value of another kind matches no row
    }
    const MemColumn& column = m_columns[size_t(col)];
    for (int row = 0; row < recordCount(); ++row) {
        const QVariant v = column.at(row);
        const bool equal = (v.isNull() || wanted.isNull())
            ? v.isNull() == wanted.isNull()
            : (type == FieldType::String ? v.toString().compare(wanted.toString(), cs) == 0
                                         : compareValues(v, wanted) == 0);
        if (equal) {
            setRecNo(row);
            return true;
        }
    }
    return false;
}

// --- Editing ----------------------------------------------------------------------------------

void MemDataset::edit()
{
    if (m_editing)
        return;
    if (isEmpty())
        throw DbError(QStringLiteral("Cannot edit: the dataset has no current record"));
    m_editBuffer.clear();
    for (const MemColumn& column : m_columns)
        m_editBuffer.push_back(column.at(m_current));
    m_editing = true;
}

void MemDataset::setValue(int col, const QVariant& value)
{
    if (!m_editing)
        throw DbError(QStringLiteral("Dataset not in edit mode"));
    if (col < 0 || col >= fieldCount())
        throw DbError(QStringLiteral("Field index %1 out of range").arg(col));
    // Brought to the field's type before it is kept, so post() can write the buffer into the
    // columns as it is.
    m_editBuffer[col] = coerceValue(value, m_fields[col]->m_type);
}

void MemDataset::setValue(const QString& fieldName, const QVariant& value)
{
    setValue(requireField(fieldName), value);
}

void MemDataset::post()
{
    if (!m_editing)
        return;
    // All required fields are checked before the first cell is written; a failure thus leaves the
    // row unchanged and the edit open for correction.
    for (std::size_t col = 0; col < m_columns.size(); ++col) {
        const MemField& f = *m_fields[col];
        if (f.m_required && m_editBuffer[col].isNull())
            throw DbError(QStringLiteral("Field '%1' must have a value").arg(f.m_name));
    }
    for (std::size_t col = 0; col < m_columns.size(); ++col)
        m_columns[col].set(m_current, m_editBuffer[col]);
    m_editBuffer.clear();
    // Cleared before the signal, so a slot that moves to another row does not post again.
    m_editing = false;
    emit rowChanged(m_current);
}

void MemDataset::cancel()
{
    m_editBuffer.clear();
    m_editing = false;
}

void MemDataset::sort(int col, Qt::SortOrder order)
{
    // NULLs come first in ascending order and last in descending order, as if they were the
    // smallest values.
    const SortKey key{col, order, order == Qt::DescendingOrder};
    sort(std::span(&key, 1));
}

void MemDataset::sort(std::span<const SortKey> keys)
{
    for (const SortKey& key : keys) {
        if (key.col < 0 || key.col >= fieldCount())
            throw DbError(QStringLiteral("Field index %1 out of range").arg(key.col));
    }
    // The order is worked out from the columns, so edited values have to be in them first.
    requireBrowse();
    const Bookmark current = bookmark();
    // By the last key first, then by each one before it, each pass stable: the rows end up in
    // the order of the first key, ties in the order of the next, and so on. Each pass sorts
    // the column's ranks by counting, so that a report's hundred thousand rows and nine keys
    // take milliseconds, not a comparison of values for every pair the sort meets.
    std::vector<int> perm(m_rowIds.size());
    // perm[i] is the former row that ends up at position i, the form permute() expects.
    std::iota(perm.begin(), perm.end(), 0);
    // The order only reads the columns: on a worker when the caller keeps a window painting
    // meanwhile (a report's quarter of a million rows take a tenth of a second or more).
    WhileWaiting::runAside([&] {
        std::vector<int> sorted;
        for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
            std::vector<std::uint32_t> rank = m_columns[size_t(key->col)].ranks();
            const std::uint32_t top =
                rank.empty() ? 0 : *std::max_element(rank.begin(), rank.end());
            for (std::uint32_t& r : rank) {
                if (r == 0)
                    r = key->nullsLast ? top + 1 : 0;
                else if (key->order == Qt::DescendingOrder)
                    r = top + 1 - r;
            }
            // Keys run from 0 to top + 1, hence top + 2 buckets. With ranks up to 3, descending
            // order turns 1, 2, 3 into 3, 2, 1, and a NULL gets 0 to come first or 4 to come last.
            countingSort(perm, sorted, size_t(top) + 2, [&](int row) { return rank[size_t(row)]; });
        }
    });
    emit aboutToReset();
    MemColumn::Spare spare;
    for (MemColumn& column : m_columns)
        column.permute(perm, spare);
    std::vector<int> ids;
    ids.reserve(perm.size());
    // The ids must follow the same order as the cells, or bookmarks would name other rows.
    for (int row : perm)
        ids.push_back(m_rowIds[row]);
    m_rowIds = std::move(ids);
    emit reset();
    if (current.isValid()) {
        // gotoBookmark() clears both flags through setRecNo(); restoring them keeps a dataset that
        // stood at its end there after the sort.
        const bool eof = m_eof, bof = m_bof;
        gotoBookmark(current);
        m_eof = eof;
        m_bof = bof;
    }
}

} // namespace r14::db
