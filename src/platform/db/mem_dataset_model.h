#pragma once
// A Qt table model over a MemDataset, for grids. One column per field, titled by the field's
// name; fields flagged pfHidden are left out when asked. DisplayRole gives the dataset's
// display text, EditRole the typed value. Only fields made editable accept edits, which go
// through the dataset's edit/setValue/post. Sorting a column sorts the dataset.
// The model follows the dataset's opens, closes, sorts and posted edits.

#include <QAbstractTableModel>
#include <QPointer>
#include <QSet>

namespace r14::db {

class MemDataset;

class MemDatasetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit MemDatasetModel(MemDataset* dataset, QObject* parent = nullptr);

    MemDataset* dataset() const { return m_dataset; }

    void setHideHiddenFields(bool hide);
    bool hideHiddenFields() const { return m_hideHidden; }
    // Field names compare without regard to case.
    void setFieldEditable(const QString& fieldName, bool editable);

    // The dataset's field index shown in a model column, -1 when none.
    int fieldIndexOfColumn(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    void rebuildColumns();

    QPointer<MemDataset> m_dataset;
    QList<int> m_columns; // field index per model column
    QSet<QString> m_editable; // upper-case names
    bool m_hideHidden = false;
};

} // namespace r14::db
