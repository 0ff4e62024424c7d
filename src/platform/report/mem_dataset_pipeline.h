#pragma once
// Feeds a report from the data-access layer's in-memory dataset: rows and columns straight
// from its storage, no copies. The dataset is not owned and must stay open while the report
// is produced.

#include "platform/db/mem_dataset.h"
#include "platform/report/data_pipeline.h"

namespace r14::report {

class MemDatasetPipeline : public DataPipeline
{
public:
    explicit MemDatasetPipeline(const db::MemDataset& dataset)
        : m_dataset(&dataset)
    {
    }

    int rowCount() const override;
    int columnIndex(const QString& name) const override;
    QVariant value(int row, int column) const override;
    bool sameValue(int rowA, int rowB, int column) const override;
    double number(int row, int column, bool* isNull) const override;
    bool cellKey(int row, int column, CellKey* key) const override;

private:
    const db::MemDataset* m_dataset;
};

} // namespace r14::report
