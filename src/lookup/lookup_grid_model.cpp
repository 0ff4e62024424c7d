/*
 * Presents an in-memory result as a flat table, with m_fields translating each grid column into a
 * result field. resolveFields() rebuilds that map whenever the layout is set or reload() is
 * called, and the other methods look fields up through fieldOf(), where -1 means there is nothing
 * to read. Cell values are read from the dataset on demand and not cached, so reload() has to
 * follow each opening or closing. Check marks travel the other way, from setData() through
 * setMark() into the dataset.
 */
#include "lookup/lookup_grid_model.h"

#include "platform/db/mem_dataset.h"

namespace r14::lookup {

// Selection wins over the active flag, so a selected inactive row is white, not red. With the
// filter shown, any flag text other than "1" gives red, so "0" and a missing value look alike.
CellColours cellColours(bool selectedRow, bool activeFilterShown, const QString& activeDisplay)
{
    if (selectedRow)
        return {Qt::white, QColor(10, 36, 106)};
    if (!activeFilterShown || activeDisplay == QLatin1String("1"))
        return {Qt::black, {}};
    return {Qt::red, {}};
}

LookupGridModel::LookupGridModel(r14::db::MemDataset& dataset, QObject* parent)
    : QAbstractTableModel(parent)
    , m_dataset(dataset)
{
}

void LookupGridModel::setAutomaticColumns()
{
    beginResetModel();
    // Set before resolveFields(), which picks its branch by this flag.
    m_automatic = true;
    m_columns.clear();
    resolveFields();
    endResetModel();
}

void LookupGridModel::setFixedColumns(const QList<Column>& columns)
{
    beginResetModel();
    m_automatic = false;
    m_columns = columns;
    resolveFields();
    endResetModel();
}

// Accepts any number, so callers may pass the -1 of checkBoxColumn() or an unset m_activeColumn
// straight in and get -1 back.
int LookupGridModel::fieldOf(int column) const
{
    return column >= 0 && column < m_fields.size() ? m_fields.at(column) : -1;
}

QString LookupGridModel::fieldNameOf(int column) const
{
    const int field = fieldOf(column);
    return field >= 0 ? m_dataset.field(field).name() : QString();
}

// A selected row beyond the new result is dropped: row 4 becomes -1 when only three rows remain,
// while row 1 is kept. A closed result has no rows, so it always clears the selection.
void LookupGridModel::reload()
{
    beginResetModel();
    resolveFields();
    if (m_selectedRow >= rowCount())
        m_selectedRow = -1;
    endResetModel();
}

void LookupGridModel::resolveFields()
{
    m_fields.clear();
    const bool open = m_dataset.isOpen();
    if (m_automatic) {
        const int count = open ? m_dataset.fieldCount() : 0;
        for (int i = 0; i < count; ++i)
            m_fields << i;
        return;
    }
    // Unbound and unknown columns still get an entry, -1, so positions in m_fields and m_columns
    // stay equal; data() relies on that.
    for (const Column& c : std::as_const(m_columns))
        m_fields << (open && !c.fieldName.isEmpty() ? m_dataset.fieldIndex(c.fieldName) : -1);
}

void LookupGridModel::setColouring(bool on, int activeColumn, bool activeFilterShown)
{
    m_colouring = on;
    m_activeColumn = activeColumn;
    m_activeFilterShown = activeFilterShown;
    // index() needs at least one row and one column to give valid corners.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::ForegroundRole, Qt::BackgroundRole});
}

// Repaints only the row left and the row entered: from 2 to 5, those two. The range check skips -1
// and rows that no longer exist. The vertical header is announced separately because it draws the
// arrow.
void LookupGridModel::setSelectedRow(int row)
{
    if (row == m_selectedRow)
        return;
    const int previous = m_selectedRow;
    m_selectedRow = row;
    for (int r : {previous, row}) {
        if (r >= 0 && r < rowCount()) {
            if (columnCount() > 0)
                emit dataChanged(index(r, 0), index(r, columnCount() - 1),
                                 {Qt::ForegroundRole, Qt::BackgroundRole});
            emit headerDataChanged(Qt::Vertical, r, r);
        }
    }
}

// The first flagged column wins. Automatic layout empties m_columns, so it has no check box and
// the answer is -1.
int LookupGridModel::checkBoxColumn() const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).checkBox)
            return int(i);
    return -1;
}

QString LookupGridModel::markText(int row) const
{
    const int field = fieldOf(checkBoxColumn());
    return field >= 0 ? m_dataset.displayText(row, field) : QString();
}

bool LookupGridModel::isMarked(int row) const
{
    return markText(row) == QLatin1String("1");
}

void LookupGridModel::setMark(int row, bool marked)
{
    const int column = checkBoxColumn();
    const int field = fieldOf(column);
    if (field < 0 || row < 0 || row >= rowCount())
        return;
    // The dataset is edited at its current position, so `row` is made current for the write and
    // the old position is restored afterwards. Without that, ticking a box would move the result
    // away from the row selected in the grid.
    const int current = m_dataset.recNo();
    m_dataset.setRecNo(row);
    m_dataset.edit();
    m_dataset.setValue(m_dataset.field(field).name(), marked ? 1 : 0);
    m_dataset.post();
    m_dataset.setRecNo(current);
    // SortRole is announced too, since the raw value changed and a proxy may be sorting by it.
    emit dataChanged(index(row, column), index(row, column), {Qt::CheckStateRole, SortRole});
}

int LookupGridModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows; Qt's convention is to report 0 for a valid parent.
    if (parent.isValid() || !m_dataset.isOpen())
        return 0;
    return m_dataset.recordCount();
}

int LookupGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant LookupGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int field = fieldOf(index.column());
    // m_columns is empty in automatic layout, so the flag is tested before the list is read.
    const bool checkBox = !m_automatic && m_columns.at(index.column()).checkBox;
    switch (role) {
    case Qt::DisplayRole:
        // A check-box column gives no text, otherwise "1" or "0" would appear beside the box.
        if (field < 0 || checkBox)
            return {};
        return m_dataset.displayText(index.row(), field);
    case Qt::CheckStateRole:
        if (!checkBox || field < 0)
            return {};
        return isMarked(index.row()) ? Qt::Checked : Qt::Unchecked;
    case SortRole:
        return field < 0 ? QVariant() : m_dataset.value(index.row(), field);
    case Qt::TextAlignmentRole:
        if (checkBox)
            return int(Qt::AlignCenter);
        return {};
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        if (!m_colouring)
            return {};
        const int activeField = fieldOf(m_activeColumn);
        const QString active =
            activeField >= 0 ? m_dataset.displayText(index.row(), activeField) : QString();
        const CellColours colours =
            cellColours(index.row() == m_selectedRow, m_activeFilterShown, active);
        const QColor& colour = role == Qt::ForegroundRole ? colours.font : colours.background;
        // An invalid colour becomes an empty QVariant, which lets the view use its normal
        // background.
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    default:
        return {};
    }
}

bool LookupGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != checkBoxColumn())
        return false;
    // Only Qt::Checked (2) writes 1; a partial check (1) writes 0.
    setMark(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags LookupGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The box can be ticked only when its column is bound to a field, as setMark() would have
    // nowhere to write otherwise.
    if (index.isValid() && index.column() == checkBoxColumn() && fieldOf(index.column()) >= 0)
        f |= Qt::ItemIsUserCheckable | Qt::ItemIsEditable;
    return f;
}

QVariant LookupGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return section == m_selectedRow ? QStringLiteral("\u25B6") : QString();
        return {};
    }
    if (role == Qt::TextAlignmentRole && !m_automatic)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    // captionSet decides, not the text, so a caption set to nothing stays blank; otherwise the
    // field name is the title.
    if (!m_automatic && m_columns.at(section).captionSet)
        return m_columns.at(section).caption;
    return fieldNameOf(section);
}

} // namespace r14::lookup
