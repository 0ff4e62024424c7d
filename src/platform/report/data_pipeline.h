#pragma once
// The engine reads its data through DataPipeline: a read-only table of rows and named
// columns. The engine asks for values by (row, column) while it lays the report out, so an
// implementation should answer from memory; MemoryPipeline is the small in-memory one used by
// tests, benchmarks and sub-reports built in code.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <vector>

namespace r14::report {

// Names a cell's value: two cells of a pipeline with one key hold the same value for as long
// as the pipeline's data lives (equal values may have different keys).
struct CellKey
{
    std::uint64_t source = 0;
    std::uint64_t bits = 0;
    std::uint8_t kind = 0;
    bool operator==(const CellKey&) const = default;
};

class DataPipeline
{
public:
    virtual ~DataPipeline();
    virtual int rowCount() const = 0;
    // -1 when the pipeline has no such column; names compare case-insensitively.
    virtual int columnIndex(const QString& name) const = 0;
    virtual QVariant value(int row, int column) const = 0;
    // Whether two rows hold equal values in a column (group breaks), and a value as a double
    // with `isNull` telling a NULL (running totals); a pipeline may answer these faster than
    // through value().
    virtual bool sameValue(int rowA, int rowB, int column) const;
    virtual double number(int row, int column, bool* isNull) const;
    // The cell's key, for callers that keep what they made of a value (its text); false when
    // the pipeline names no values (the default) or the cell is outside the data.
    virtual bool cellKey(int row, int column, CellKey* key) const;
};

class MemoryPipeline : public DataPipeline
{
public:
    explicit MemoryPipeline(QStringList columns = {});

    void setColumns(const QStringList& columns);
    const QStringList& columns() const { return m_columns; }
    // A row must have one value per column; missing trailing values read as null.
    void addRow(QVariantList values);
    void clear() { m_rows.clear(); }
    void reserve(int rows) { m_rows.reserve(size_t(rows)); }

    int rowCount() const override { return int(m_rows.size()); }
    int columnIndex(const QString& name) const override;
    QVariant value(int row, int column) const override;

private:
    QStringList m_columns;
    std::vector<QVariantList> m_rows;
};

} // namespace r14::report
