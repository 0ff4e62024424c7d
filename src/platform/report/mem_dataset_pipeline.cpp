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

} // namespace r14::report
