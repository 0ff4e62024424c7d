/*
 * Gives DataPipeline its default answers for comparing and reading cells, built on the virtual
 * value(), and implements a table kept in memory as rows of variants.
 */
#include "platform/report/data_pipeline.h"

namespace r14::report {

DataPipeline::~DataPipeline() = default;

bool DataPipeline::sameValue(int rowA, int rowB, int column) const
{
    return value(rowA, column) == value(rowB, column);
}

double DataPipeline::number(int row, int column, bool* isNull) const
{
    const QVariant v = value(row, column);
    *isNull = v.isNull();
    return *isNull ? 0.0 : v.toDouble();
}

bool DataPipeline::cellKey(int, int, CellKey*) const
{
    return false;
}

MemoryPipeline::MemoryPipeline(QStringList columns)
    : m_columns(std::move(columns))
{
}

void MemoryPipeline::setColumns(const QStringList& columns)
{
    // Rows hold values by position only, so rows added under the old columns would be read under
    // the wrong names.
    m_columns = columns;
    m_rows.clear();
}

void MemoryPipeline::addRow(QVariantList values)
{
    m_rows.push_back(std::move(values));
}

int MemoryPipeline::columnIndex(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant MemoryPipeline::value(int row, int column) const
{
    // Column -1, the answer of columnIndex() for an unknown name, reads as null here.
    if (row < 0 || row >= rowCount() || column < 0)
        return {};
    const QVariantList& r = m_rows[size_t(row)];
    return column < r.size() ? r.at(column) : QVariant();
}

} // namespace r14::report
