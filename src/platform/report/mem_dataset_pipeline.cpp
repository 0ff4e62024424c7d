/*
 * Answers a report's DataPipeline calls by forwarding them to a db::MemDataset, adding only a row
 * count of zero while the dataset is closed and the conversion of its cell keys.
 */
#include "platform/report/mem_dataset_pipeline.h"

namespace r14::report {

int MemDatasetPipeline::rowCount() const
{
    return m_dataset->isOpen() ? m_dataset->recordCount() : 0;
}

int MemDatasetPipeline::columnIndex(const QString& name) const
{
    return m_dataset->fieldIndex(name);
}

QVariant MemDatasetPipeline::value(int row, int column) const
{
    return m_dataset->value(row, column);
}

bool MemDatasetPipeline::sameValue(int rowA, int rowB, int column) const
{
    return m_dataset->sameValue(rowA, rowB, column);
}

double MemDatasetPipeline::number(int row, int column, bool* isNull) const
{
    return m_dataset->number(row, column, isNull);
}

bool MemDatasetPipeline::cellKey(int row, int column, CellKey* key) const
{
    db::MemColumn::Key cell;
    // On false, *key is left as the caller passed it, so check the result before using it.
    if (!m_dataset->cellKey(row, column, &cell))
        return false;
    *key = {cell.column, cell.bits, cell.kind};
    return true;
}

} // namespace r14::report
