#include "forms/global_form7.h"

#include "ui_global_form7.h"

#include "platform/widgets/window_placement.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

namespace r14::forms {

namespace {

bool isEnter(const QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Shift+Enter still types an Enter; Ctrl or Alt with it are other commands.
    return !(key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
}

} // namespace

TCF_Global_Form7::TCF_Global_Form7(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TCF_Global_Form7>())
{
    ui->setupUi(this);
    setFixedSize(615, 335);
    // Key preview: the form sees the keys of all its controls first. Only the focused
    // control's own delivery is looked at (see eventFilter), so this costs one comparison
    // per key elsewhere in the application.
    qApp->installEventFilter(this);
}

TCF_Global_Form7::~TCF_Global_Form7() = default;

void TCF_Global_Form7::setVisible(bool visible)
{
    if (visible && !isVisible())
        r14::widgets::centreOnOpener(this);
    QDialog::setVisible(visible);
}

QFrame* TCF_Global_Form7::Panel_ToolBar() const
{
    return ui->Panel_ToolBar;
}

QWidget* TCF_Global_Form7::ToolBar1() const
{
    return ui->ToolBar1;
}

QWidget* TCF_Global_Form7::ClientArea() const
{
    return ui->ClientArea;
}

void TCF_Global_Form7::SetFlagField(r14::db::MemDataset& DataSet, const QStringList& Field,
                                    r14::db::ProviderFlags Flags)
{
    for (const QString& name : Field) {
        r14::db::MemField& field = DataSet.fieldByName(name);
        field.setProviderFlags(Flags);
        field.setRequired(false);
    }
}

void TCF_Global_Form7::SetFlagKey(r14::db::MemDataset& DataSet, const QStringList& Keys)
{
    using namespace r14::db;
    if (Keys.isEmpty())
        return;
    for (int i = 0; i < DataSet.fieldCount(); ++i) {
        MemField& field = DataSet.field(i);
        if (Keys.contains(field.name(), Qt::CaseSensitive))
            field.setProviderFlags(ProviderFlags(pfInUpdate) | pfInWhere | pfInKey);
        else
            field.setProviderFlags(field.providerFlags() & ~ProviderFlags(pfInWhere));
    }
}

bool TCF_Global_Form7::eventFilter(QObject* watched, QEvent* event)
{
    // A key that a control ignores travels on to its parents and passes here again; only
    // its first delivery, to the focused control of this window, is previewed.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && watched == QApplication::focusWidget()
        && static_cast<QWidget*>(watched)->window() == this)
        return FormKeyPress(this, static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

bool TCF_Global_Form7::FormKeyPress(QObject* /*Sender*/, QKeyEvent* Key)
{
    if (!isEnter(Key))
        return false;
    if (auto* grid = qobject_cast<QTableView*>(QApplication::focusWidget())) {
        MoveToNextColumn(grid);
        return false;
    }
    focusNextChild();
    return true;
}

void TCF_Global_Form7::MoveToNextColumn(QTableView* grid)
{
    const QAbstractItemModel* model = grid->model();
    if (!model || model->rowCount() == 0)
        return;
    const int columns = model->columnCount();
    const QModelIndex current = grid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    int column = current.isValid() ? current.column() : -1;
    // Hidden columns are not the user's columns; skip them, wrapping at the end.
    for (int step = 0; step < columns; ++step) {
        column = (column + 1) % columns;
        if (!grid->isColumnHidden(column)) {
            grid->setCurrentIndex(model->index(row, column));
            return;
        }
    }
}

void TCF_Global_Form7::keyPressEvent(QKeyEvent* event)
{
    // What a control leaves unhandled ends here: neither Enter (a QDialog would press its
    // default button) nor Esc (a QDialog would close) has a meaning of its own in our forms.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace r14::forms
