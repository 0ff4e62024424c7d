#pragma once
// The whole result of a query held in memory, for grids, lookups and the report engine.
//
// Supported: typed fields by name (case-insensitive) and position, with declared type
// overrides applied at load (a text column that holds dates read as DateTime); a current row
// with first/next/prior/last and eof/bof; bookmarks and locate; editing one row at a time
// (edit, setValue, post or cancel; moving to another row posts); per-field provider flags and
// required flag; stable in-memory sort by one or more columns; the text of a value as the
// library shows it. Not supported: inserting or deleting rows, filters, writing changes back
// to the database.
//
// Storage is by column (MemColumn): 9 bytes a cell, numbers held as themselves and every other
// value once per column, so repeated codes, descriptions and dates cost one copy and a large
// report's rows stay small. Loading converts a text or date repeated in a column once
// (Query::readRow). value(row, col) reads a cell straight from storage, for engines that scan
// every cell.
//
// Recipe:
//     Query q(connection); q.setText("SELECT ..."); q.param("ID").setAsInteger(7);
//     MemDataset ds; ds.setFieldType("DATA", FieldType::DateTime); ds.open(q);
//     for (ds.first(); !ds.eof(); ds.next()) use(ds.value("NOME"));

#include "platform/db/field_type.h"
#include "platform/db/mem_column.h"

#include <QFlags>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <span>
#include <vector>

namespace r14::db {

class Query;
class RowMemo;
class MemDataset;
class ColumnAppender;

enum ProviderFlag {
    pfInUpdate = 0x1, // written by generated updates and inserts
    pfInWhere = 0x2,  // used to find the row in generated updates and deletes
    pfInKey = 0x4,    // part of the row's key
    pfHidden = 0x8,   // travels with the data only to locate rows; not shown
};
Q_DECLARE_FLAGS(ProviderFlags, ProviderFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ProviderFlags)

// One column of a sort: its direction, and whether NULLs come first or last whatever the
// direction.
struct SortKey
{
    int col = -1;
    Qt::SortOrder order = Qt::AscendingOrder;
    bool nullsLast = false;
};

class MemField
{
public:
    QString name() const { return m_name; }
    FieldType type() const { return m_type; }
    int index() const { return m_index; }
    ProviderFlags providerFlags() const { return m_flags; }
    void setProviderFlags(ProviderFlags flags) { m_flags = flags; }
    bool required() const { return m_required; }
    void setRequired(bool required) { m_required = required; }

    // The value on the dataset's current row (the edit buffer while editing).
    QVariant value() const;
    QString asString() const;
    bool isNull() const { return value().isNull(); }
    void setValue(const QVariant& value);

private:
    friend class MemDataset;
    MemDataset* m_dataset = nullptr;
    QString m_name;
    FieldType m_type = FieldType::Unknown;
    int m_index = -1;
    ProviderFlags m_flags = ProviderFlags(pfInUpdate) | pfInWhere;
    bool m_required = false;
};

class MemDataset : public QObject
{
    Q_OBJECT

public:
    struct Bookmark
    {
        int id = -1;
        bool isValid() const { return id >= 0; }
    };

    explicit MemDataset(QObject* parent = nullptr);
    ~MemDataset() override;

    // Declared type of a field, applied when data is loaded (kept across opens).
    void setFieldType(const QString& name, FieldType type);

    // Runs the query when it is not open, loads every row and closes the query.
    void open(Query& query);
    // Loads one result read in parts (see below).
    class Loader;
    // Opens with the rows another dataset loaded (on any thread), which is left closed. The
    // declared field types are this dataset's own: load `from` with the same ones.
    void takeRows(MemDataset& from);
    QHash<QString, FieldType> declaredTypes() const { return m_declaredTypes; }
    void close();
    bool isOpen() const { return m_open; }
    bool isEmpty() const { return recordCount() == 0; }
    int recordCount() const { return int(m_rowIds.size()); }

    int fieldCount() const { return int(m_fields.size()); }
    int fieldIndex(const QString& name) const; // -1 when absent
    MemField& field(int index);
    const MemField& field(int index) const;
    MemField& fieldByName(const QString& name); // throws DbError "Field 'X' not found"
    const MemField& fieldByName(const QString& name) const;
    QStringList fieldNames() const;

    // --- Current row ------------------------------------------------------------------------
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    int recNo() const { return isEmpty() ? -1 : m_current; } // 0-based, -1 when empty
    void setRecNo(int row);

    // --- Values -----------------------------------------------------------------------------
    // Any row and column, straight from storage; a null QVariant outside the data.
    QVariant value(int row, int col) const;
    // Whether two rows hold equal values in a column (both NULL counts as equal), and a value
    // as a double, for engines that compare and sum every row: no QVariant built on the way.
    bool sameValue(int rowA, int rowB, int col) const;
    double number(int row, int col, bool* isNull) const;
    // The cell's key (MemColumn::key); false outside the data.
    bool cellKey(int row, int col, MemColumn::Key* key) const;
    // The current row's value (the edit buffer while editing).
    QVariant value(const QString& fieldName) const;
    QVariant value(int col) const;
    // "" for NULL, dates "dd/MM/yyyy", date-times "dd/MM/yyyy hh:mm:ss" (date only at
    // midnight), numbers with the default locale's decimal separator.
    QString displayText(int row, int col) const;

    Bookmark bookmark() const;
    bool gotoBookmark(const Bookmark& mark);
    // Moves to the first row whose field equals `value`; false (and no move) when none does.
    bool locate(const QString& fieldName, const QVariant& value,
                Qt::CaseSensitivity cs = Qt::CaseSensitive);

    // --- Editing ----------------------------------------------------------------------------
    void edit();
    bool isEditing() const { return m_editing; }
    void setValue(const QString& fieldName, const QVariant& value);
    void setValue(int col, const QVariant& value);
    void post();
    void cancel();

    // Stable sort of the rows by the first key, rows equal in it by the second, and so on; rows
    // equal in every key keep their order. Values compare as value_order.h says (the embedded
    // database's order). The current record stays current.
    void sort(std::span<const SortKey> keys);
    // By one column, NULL first when ascending and last when descending.
    void sort(int col, Qt::SortOrder order = Qt::AscendingOrder);

signals:
    void aboutToReset();
    void reset(); // opened, closed or sorted
    void currentRowChanged(int row);
    void rowChanged(int row); // a posted edit

private:
    void moveTo(int row);
    void requireBrowse();
    int requireField(const QString& name) const;
    void resolveUnknownTypes();

    std::vector<std::unique_ptr<MemField>> m_fields;
    std::vector<MemColumn> m_columns;
    std::vector<int> m_rowIds;
    QHash<QString, FieldType> m_declaredTypes; // keys in upper case
    std::vector<QVariant> m_editBuffer;
    int m_current = 0;
    bool m_open = false;
    bool m_eof = true;
    bool m_bof = true;
    bool m_editing = false;
};

// Loads one result read in parts into a dataset, one part after the other: a statement read here,
// or rows another dataset loaded (on any thread, a second session's). The rows of each part
// follow those of the parts before, and equal values share one place across the parts, as
// they would had one statement given them all. The fields are the first part's; a later part
// must have the same names, and the same types where the dataset's are known (declaring
// every field's type makes sure of it), or DbError. The dataset is closed until finish() opens
// it, and stays closed when a part fails or the loader is dropped unfinished.
//
//   MemDataset::Loader loader(dataset);
//   loader.read(firstPart);
//   loader.take(rowsReadElsewhere);   // closes them
//   loader.read(lastPart);
//   loader.finish();
class MemDataset::Loader
{
public:
    explicit Loader(MemDataset& target);
    ~Loader();
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    // Runs the query when it is not open, loads its rows and closes it.
    void read(Query& query);
    void take(MemDataset& rows);
    void finish();

private:
    struct Field
    {
        QString name;
        FieldType type;
    };
    // The first part's fields become the dataset's; a later part's must match them.
    void setFields(const std::vector<Field>& fields);
    void fail();

    MemDataset& m_target;
    std::unique_ptr<ColumnAppender> m_appender;
    std::unique_ptr<RowMemo> m_memo; // the parts' fields have the same names, so the same declared types
    bool m_ended = false;
};

} // namespace r14::db
