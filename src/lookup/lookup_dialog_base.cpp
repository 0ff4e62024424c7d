/*
 * Drives a modal search dialog: button, menu and key commands end in runSearch(), which runs the
 * derived class's search() and reports how it ended. For that search the class offers steps to
 * build the condition line, bind its value, reopen the result and count the rows. The current row
 * lives in three places, the record number of cdsMain, the selected row of FModel and the grid's
 * current index. setCurrentRow() sets them from the result's side and onGridCurrentChanged()
 * follows the user's moves in the grid. setupCommon() has to come first, since nearly everything
 * else uses the widgets it stores.
 */
#include "lookup/lookup_dialog_base.h"

#include "forms/error_display.h"
#include "forms/toolbar_look.h"
#include "lookup/lookup_grid_model.h"
#include "lookup/wait_cursor.h"
#include "platform/widgets/combo_width.h"
#include "platform/widgets/window_placement.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

namespace r14::lookup {

namespace {

// Qt reports the main key as Key_Return and the one on the numeric keypad as Key_Enter; both
// count.
bool isEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

LookupDialogBase::LookupDialogBase(r14::db::Connection& connection, QWidget* parent)
    : QDialog(parent)
    , FConnection(connection)
    , query(connection)
{
    FModel = new LookupGridModel(cdsMain, this);
}

LookupDialogBase::~LookupDialogBase() = default;

void LookupDialogBase::setVisible(bool visible)
{
    // Only the change from hidden to shown moves the window, so a repeated call on a visible
    // dialog keeps the place the user gave it. It runs before the base call so that the window
    // appears already in position.
    if (visible && !isVisible())
        r14::widgets::centreOnOpener(this);
    QDialog::setVisible(visible);
}

void LookupDialogBase::setupCommon(const CommonWidgets& widgets)
{
    FWidgets = widgets;

    const QStyle* s = style();
    FWidgets.B_OK->setIcon(s->standardIcon(QStyle::SP_DialogOkButton));
    FWidgets.B_Cancela->setIcon(s->standardIcon(QStyle::SP_DialogCancelButton));
    FWidgets.B_Localiza->setIcon(s->standardIcon(QStyle::SP_FileDialogContentsView));
    FWidgets.B_Tabela->setIcon(s->standardIcon(QStyle::SP_FileDialogDetailedView));
    // Without a focus policy a click on a tool button leaves the keyboard focus where it was, for
    // example in the search box.
    for (QToolButton* b :
         {FWidgets.B_OK, FWidgets.B_Cancela, FWidgets.B_Localiza, FWidgets.B_Tabela})
        b->setFocusPolicy(Qt::NoFocus);
    // The tool bar panel is found by its object name, so renaming it in a form breaks this lookup.
    r14::forms::applyToolBarLook(findChild<QWidget*>(QStringLiteral("Panel_ToolBar")));

    FWidgets.ComboBox2->clear();
    FWidgets.ComboBox2->addItems(operatorItems());
    // The width is measured from the entries, so this must follow addItems().
    r14::widgets::fitToLongestEntry(FWidgets.ComboBox2);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addAction(QStringLiteral("&Localizar"));
    Pesquisar1->setObjectName(QStringLiteral("Pesquisar1"));
    Pesquisar1->setShortcut(Qt::Key_F3);
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    OK1 = PopupMenu1->addAction(QStringLiteral("OK"));
    OK1->setObjectName(QStringLiteral("OK1"));
    OK1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Cancela1 = PopupMenu1->addAction(QStringLiteral("Cancela"));
    Cancela1->setObjectName(QStringLiteral("Cancela1"));
    Cancela1->setShortcut(Qt::Key_Escape);
    // The form's menu: its shortcuts work anywhere in the window, and it is the pop-up menu of
    // the form and of the grid.
    addActions(PopupMenu1->actions());
    // With this policy Qt builds the context menu from the widget's own action list, which is why
    // the same actions are added to both the dialog and the grid.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    FWidgets.grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    FWidgets.grid->addActions(PopupMenu1->actions());

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // The key is only named in the menu: Enter itself is taken by the search box (see
    // eventFilter) before the form's OK command can see it, and a second shortcut on the same
    // key would make both ambiguous.
    Localizar1 = PopupMenu2->addAction(QStringLiteral("Localizar\tEnter"));
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    // Localizar1 replaces the line edit's standard menu with its cut, copy and paste entries.
    FWidgets.Word_Search->setContextMenuPolicy(Qt::ActionsContextMenu);
    FWidgets.Word_Search->addAction(Localizar1);
    FWidgets.Word_Search->installEventFilter(this);
    // An open drop-down list takes Enter for its own entry; the form's OK command must not.
    for (QComboBox* list : {FWidgets.ComboBox1, FWidgets.ComboBox2}) {
        // Key events can reach either the list view or the pop-up window around it, so both are
        // watched; isOpenListOfCombo() recognises the same pair.
        list->view()->installEventFilter(this);
        list->view()->window()->installEventFilter(this);
    }

    connect(FWidgets.B_OK, &QToolButton::clicked, this, &LookupDialogBase::B_OKClick);
    connect(FWidgets.B_Cancela, &QToolButton::clicked, this, &LookupDialogBase::B_CancelaClick);
    connect(FWidgets.B_Localiza, &QToolButton::clicked, this, &LookupDialogBase::B_LocalizaClick);
    connect(Pesquisar1, &QAction::triggered, this, &LookupDialogBase::Pesquisar1Click);
    connect(OK1, &QAction::triggered, this, &LookupDialogBase::OK1Click);
    connect(Cancela1, &QAction::triggered, this, &LookupDialogBase::Cancela1Click);
    connect(Localizar1, &QAction::triggered, this, &LookupDialogBase::Localizar1Click);
    connect(FWidgets.Word_Search, &QLineEdit::textChanged, this, &LookupDialogBase::Word_SearchChange);
    // Setting a model on a view gives it a new selection model. The grid must therefore have its
    // model before setupCommon(), and replacing that model later would lose this connection.
    connect(FWidgets.grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &LookupDialogBase::onGridCurrentChanged);

    if (auto* table = qobject_cast<QTableView*>(FWidgets.grid)) {
        QFont bold = table->horizontalHeader()->font();
        bold.setBold(true);
        table->horizontalHeader()->setFont(bold);
        table->horizontalHeader()->setSectionsClickable(true);
        table->horizontalHeader()->setHighlightSections(true);
        // Row height follows the font: a font 16 pixels high gives rows of 20.
        table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
        // The row indicator: a fixed width, so the cells do not move when it appears.
        table->verticalHeader()->setFixedWidth(table->fontMetrics().height() + 4);
    }
}

void LookupDialogBase::B_OKClick()
{
    accept();
}

void LookupDialogBase::B_CancelaClick()
{
    reject();
}

void LookupDialogBase::OK1Click()
{
    accept();
}

void LookupDialogBase::Cancela1Click()
{
    reject();
}

void LookupDialogBase::Pesquisar1Click()
{
    // The outcome is dropped here, so unlike Localizar1Click() this command does not move the
    // focus to the grid afterwards.
    runSearch();
}

void LookupDialogBase::B_LocalizaClick()
{
    runSearch();
}

void LookupDialogBase::Localizar1Click()
{
    // A search that ended on several rows ends the whole command there, focus included.
    if (runSearch() == SearchOutcome::Listed)
        FWidgets.grid->setFocus();
}

void LookupDialogBase::Word_SearchChange(const QString& text)
{
    // Only the button follows the text; the F3 and Enter commands are not switched here.
    FWidgets.B_Localiza->setEnabled(!text.isEmpty());
}

void LookupDialogBase::Word_SearchKeyDown(int key)
{
    if (isEnterKey(key))
        Localizar1Click();
}

bool LookupDialogBase::isOpenListOfCombo(const QObject* watched) const
{
    for (const QComboBox* list : {FWidgets.ComboBox1, FWidgets.ComboBox2}) {
        // The pointers are null until setupCommon() has run. The watched object is only compared
        // by address.
        if (list && (watched == list->view() || watched == list->view()->window()))
            return true;
    }
    return false;
}

bool LookupDialogBase::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends ShortcutOverride to the focused widget before it looks for a matching shortcut.
    // Accepting it makes the key arrive as an ordinary KeyPress instead of triggering OK1.
    if (event->type() == QEvent::ShortcutOverride
        && isEnterKey(static_cast<QKeyEvent*>(event)->key()) && isOpenListOfCombo(watched)) {
        event->accept(); // the list picks its entry and closes; the dialog stays
        return false;    // the list's own handling comes next
    }
    if (watched == FWidgets.Word_Search) {
        if (event->type() == QEvent::ShortcutOverride
            && isEnterKey(static_cast<QKeyEvent*>(event)->key())) {
            event->accept(); // Enter belongs to the search box, not to the form's OK command
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (isEnterKey(key)) {
                Word_SearchKeyDown(key);
                // Consumed here because a line edit passes Enter on to its parent, where QDialog
                // could press its default button.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

LookupDialogBase::SearchOutcome LookupDialogBase::runSearch()
{
    // Stays Failed when search() throws, because the assignment in the lambda is then never
    // reached.
    SearchOutcome outcome = SearchOutcome::Failed;
    r14::forms::runCommand(this, [&] { outcome = search(); });
    return outcome;
}

CaseOption LookupDialogBase::caseOption() const
{
    if (FWidgets.RadioMaiuscula->isChecked())
        return CaseOption::Upper;
    if (FWidgets.RadioMinuscula->isChecked())
        return CaseOption::Lower;
    // Exact is the fallback, so RadioIdentico is not tested and having no button checked gives the
    // same result.
    return CaseOption::Exact;
}

QString LookupDialogBase::applySearchLine(QStringList& lines) const
{
    const SearchCondition condition = searchCondition(
        FWidgets.ComboBox1->currentText(), caseOption(), FWidgets.ComboBox2->currentText(), FWidgets.Word_Search->text());
    // Changes the caller's list in place. The value travels separately because the parameter can
    // be bound only once these lines are in the query.
    replaceSearchLine(lines, condition.line);
    return condition.value;
}

void LookupDialogBase::bindSearchValue(const QString& value)
{
    query.param(kSearchParam).setAsString(value);
}

void LookupDialogBase::reopen()
{
    cdsMain.close();
    // Reloading while the result is closed empties the grid, so it does not go on showing rows
    // that no longer exist if open() throws. The second reload brings in the new rows.
    FModel->reload();
    cdsMain.open(query);
    FModel->reload();
    // Runs before a row is made current, so a derived class can still adjust the grid without
    // disturbing the selection made next.
    afterOpen();
    setCurrentRow(cdsMain.isEmpty() ? -1 : 0);
}

LookupDialogBase::SearchOutcome LookupDialogBase::countRows()
{
    // A closed or empty result counts as Listed, which makes Localizar1Click() put the focus on
    // the grid.
    if (!cdsMain.isOpen() || cdsMain.isEmpty())
        return SearchOutcome::Listed;
    // Comes before accept() so that the single row is already current when the dialog closes. With
    // one row the dialog accepts it; with five, row 0 becomes current and Many is returned.
    setCurrentRow(0);
    if (cdsMain.recordCount() == 1) {
        accept();
        return SearchOutcome::Accepted;
    }
    return SearchOutcome::Many;
}

int LookupDialogBase::currentRow() const
{
    if (!cdsMain.isOpen() || cdsMain.isEmpty())
        return -1;
    // This is the row in the result's own order, which can differ from its place in a sorted grid.
    return cdsMain.recNo();
}

void LookupDialogBase::setCurrentRow(int dataRow)
{
    // Record numbers start at 0, so with 3 rows the accepted values are 0 to 2.
    if (dataRow >= 0 && cdsMain.isOpen() && dataRow < cdsMain.recordCount())
        cdsMain.setRecNo(dataRow);
    FModel->setSelectedRow(dataRow);
    // Under a sort proxy the numbers differ: data row 4 may be shown as view row 0. From here on
    // the grid is addressed by view row.
    const int viewRow = dataRow >= 0 ? viewRowOfData(dataRow) : -1;
    QAbstractItemModel* viewModel = FWidgets.grid->model();
    if (viewRow < 0 || viewRow >= viewModel->rowCount()) {
        // Clearing a valid current index also signals onGridCurrentChanged(), which sets the
        // model's selected row to -1; the record number of cdsMain stays as it was.
        FWidgets.grid->selectionModel()->clear();
        return;
    }
    int column = 0;
    if (auto* table = qobject_cast<QTableView*>(FWidgets.grid)) {
        // The current index is put in the first visible column: with columns 0 and 1 hidden, it is
        // column 2. The search stops at the last column even if that one is hidden too.
        while (column < viewModel->columnCount() - 1 && table->isColumnHidden(column))
            ++column;
    }
    // A change of row signals onGridCurrentChanged(), which maps the view row back and sets the
    // same data row again. This holds only while viewRowOfData() and dataRowOfView() are inverses
    // of each other.
    FWidgets.grid->selectionModel()->setCurrentIndex(viewModel->index(viewRow, column),
                                              QItemSelectionModel::ClearAndSelect
                                                  | QItemSelectionModel::Rows);
}

void LookupDialogBase::onGridCurrentChanged()
{
    const QModelIndex current = FWidgets.grid->selectionModel()->currentIndex();
    const int dataRow = current.isValid() ? dataRowOfView(current.row()) : -1;
    // If the result is closed or has fewer rows than the grid's index suggests, its record number
    // is left alone.
    if (dataRow >= 0 && cdsMain.isOpen() && dataRow < cdsMain.recordCount())
        cdsMain.setRecNo(dataRow);
    FModel->setSelectedRow(dataRow);
}

void LookupDialogBase::showInformation(const QString& text)
{
    QMessageBox box(QMessageBox::Information, windowTitle(), text, QMessageBox::Ok, this);
    // Blocks until the user closes the message, so the calling command continues only afterwards.
    box.exec();
}

} // namespace r14::lookup
