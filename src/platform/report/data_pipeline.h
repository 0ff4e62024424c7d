#pragma once
// The engine reads its data through DataPipeline: a read-only table of rows and named
// columns. The engine asks for values by (row, column) while it lays the report out, so an
// implementation should answer from memory; MemoryPipeline is the small in-memory one used by
// tests, benchmarks and sub-reports built in code.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace r14::report {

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
