/*
 * Presents a MemDataset to Qt views without copying its cells: reads go straight to the dataset by
 * row and field index. The list m_columns, which maps each model column to a field index, stands
 * between the two, so it has to be rebuilt whenever the fields or the hiding rule change. Signals
 * from the dataset become model resets or dataChanged, and edits and sorts are handed to the
 * dataset, whose signals then bring the change back to the views.
 */
#include "platform/db/mem_dataset_model.h"

#include "platform/db/db_error.h"
#include "platform/db/mem_dataset.h"

namespace r14::db {

MemDatasetModel::MemDatasetModel(MemDataset* dataset, QObject* parent)
    : QAbstractTableModel(parent)
    , m_dataset(dataset)
{
    connect(dataset, &MemDataset::aboutToReset, this, [this] { beginResetModel(); });
    // The column map is rebuilt before the reset ends, because views ask for counts and headers
    // again as soon as it does.
    connect(dataset, &MemDataset::reset, this, [this] {
        rebuildColumns();
        endResetModel();
    });
    connect(dataset, &MemDataset::rowChanged, this, [this](int row) {
        // With no columns the last index would be column -1, which is not a valid cell.
        if (!m_columns.isEmpty())
            emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
    });
    rebuildColumns();
}

// With fields 0, 1 and 2 and field 1 hidden, the map is {0, 2}, so model column 1 shows field 2.
// Provider flags are read here, so a flag changed later takes effect at the next rebuild.
void MemDatasetModel::rebuildColumns()
{
    m_columns.clear();
    if (!m_dataset)
        return;
    for (int i = 0; i < m_dataset->fieldCount(); ++i) {
        if (!(m_hideHidden && m_dataset->field(i).providerFlags().testFlag(pfHidden)))
            m_columns.append(i);
    }
}

void MemDatasetModel::setHideHiddenFields(bool hide)
{
    beginResetModel();
    m_hideHidden = hide;
    rebuildColumns();
    endResetModel();
}

void MemDatasetModel::setFieldEditable(const QString& fieldName, bool editable)
{
    if (editable)
        m_editable.insert(fieldName.toUpper());
    else
        m_editable.remove(fieldName.toUpper());
}

int MemDatasetModel::fieldIndexOfColumn(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column] : -1;
}

int MemDatasetModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children in a table, so a valid parent has no rows.
    return parent.isValid() || !m_dataset ? 0 : m_dataset->recordCount();
}

int MemDatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant MemDatasetModel::data(const QModelIndex& index, int role) const
{
    const int field = fieldIndexOfColumn(index.column());
    if (!m_dataset || !index.isValid() || field < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole: return m_dataset->displayText(index.row(), field);
    case Qt::EditRole: return m_dataset->value(index.row(), field);
    case Qt::TextAlignmentRole: {
        const FieldType t = m_dataset->field(field).type();
        const bool numeric = t == FieldType::Integer || t == FieldType::SmallInt || t == FieldType::Float;
        return QVariant::fromValue(Qt::Alignment(numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default: return {};
    }
}

QVariant MemDatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const int field = fieldIndexOfColumn(section);
    return field < 0 ? QVariant() : QVariant(m_dataset->field(field).name());
}

Qt::ItemFlags MemDatasetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const int field = fieldIndexOfColumn(index.column());
    if (field >= 0 && m_editable.contains(m_dataset->field(field).name().toUpper()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool MemDatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    try {
        // Moving to another row posts an edit pending on the old one, and the edited row stays
        // current afterwards.
        m_dataset->setRecNo(index.row());
        m_dataset->edit();
        m_dataset->setValue(fieldIndexOfColumn(index.column()), value);
        m_dataset->post();
    } catch (const DbError&) {
        m_dataset->cancel();
        return false;
    }
    return true;
}

void MemDatasetModel::sort(int column, Qt::SortOrder order)
{
    const int field = fieldIndexOfColumn(column);
    // No model signal is needed here, since the dataset's own reset signals refresh the views.
    if (m_dataset && field >= 0)
        m_dataset->sort(field, order);
}

} // namespace r14::db
