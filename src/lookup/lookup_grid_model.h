#pragma once
// The grid model of the lookup dialogs over an in-memory result.
//
// Two ways of laying out columns:
// - automatic: one column per result field, titled by the field name (single-selection
//   dialog);
// - fixed: a set of named grid columns, each bound by field name or unbound (multi-selection
//   dialog). A column marked as check box shows its field's "1"/"0" as a check state and
//   writes 1 or 0 back into the result (edit, set, post).
// With colouring on, every cell gets the colours of cellColours() for its row: the selected
// row (setSelectedRow) white on dark blue, inactive rows red while the active filter shows.
// Rows are the result's rows in its own order; a sort proxy on top gives the display order.
// The model does not own the result; call reload() after it was opened or closed.

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>

namespace r14::db {
class MemDataset;
}

namespace r14::lookup {

struct CellColours
{
    QColor font;
    QColor background; // invalid: the grid's normal background
};

// The colours of a cell: the selected row white on RGB (10, 36, 106); otherwise black when
// the active filter is hidden or the row's active flag displays "1", red when it does not.
CellColours cellColours(bool selectedRow, bool activeFilterShown, const QString& activeDisplay);

class LookupGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The raw value, for sorting numbers as numbers.
    static constexpr int SortRole = Qt::UserRole + 1;

    struct Column
    {
        QString name;      // component name of the grid column
        QString fieldName; // bound field; empty: unbound
        QString caption;   // empty: the field name
        bool captionSet = false;
        bool checkBox = false;
    };

    explicit LookupGridModel(r14::db::MemDataset& dataset, QObject* parent = nullptr);

    void setAutomaticColumns();
    void setFixedColumns(const QList<Column>& columns);
    Column& column(int index) { return m_columns[index]; }
    const Column& column(int index) const { return m_columns.at(index); }
    bool automaticColumns() const { return m_automatic; }

    // Index of the result field shown in grid column `column`, -1 when unbound or unknown.
    int fieldOf(int column) const;
    // The field name shown in `column` (the title a click names).
    QString fieldNameOf(int column) const;

    void reload();

    // Colouring: the grid column whose field holds the active flag, and whether the active
    // filter is shown.
    void setColouring(bool on, int activeColumn, bool activeFilterShown);
    void setSelectedRow(int row);
    int selectedRow() const { return m_selectedRow; }

    // Writes 1 or 0 into the check-box column's field of `row` and stores it.
    void setMark(int row, bool marked);
    bool isMarked(int row) const;
    // The check-box column's value of `row` as the grid displays it ("1", "0").
    QString markText(int row) const;
    int checkBoxColumn() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void resolveFields();

    r14::db::MemDataset& m_dataset;
    bool m_automatic = true;
    QList<Column> m_columns;
    QList<int> m_fields; // per grid column
    bool m_colouring = false;
    int m_activeColumn = -1;
    bool m_activeFilterShown = false;
    int m_selectedRow = -1;
};

} // namespace r14::lookup
