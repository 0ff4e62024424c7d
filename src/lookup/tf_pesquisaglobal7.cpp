/*
 * Runs a caller's SELECT inside a wrapper with two marker lines and returns one value from the row
 * the user accepts. Open builds and opens the statement, fills the search lists and then blocks in
 * exec(). Meanwhile searches and title clicks rewrite part of the same query text and reopen it.
 * cdsMain holds the rows and FModel presents them to the grid; a scope guard closes the one and
 * reloads the other when Open ends.
 */
#include "lookup/tf_pesquisaglobal7.h"

#include "ui_tf_pesquisaglobal7.h"

#include "forms/error_display.h"
#include "lookup/lookup_grid_model.h"
#include "lookup/wait_cursor.h"

#include <QHeaderView>
#include <QPointer>
#include <QScopeGuard>
#include <QShowEvent>

#include <stdexcept>

namespace r14::lookup {

namespace {

// Selects entry `index` of `combo`, or none when it lies outside the list.
void selectEntry(QComboBox* combo, int index)
{
    // With three entries, index 1 is selected, while -1 (a default of 0) and 3 (a default of 4)
    // both leave the combo without a selection.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

} // namespace

TF_PesquisaGlobal7::TF_PesquisaGlobal7(r14::db::Connection& connection, QWidget* parent)
    : LookupDialogBase(connection, parent)
    , ui(std::make_unique<Ui::TF_PesquisaGlobal7>())
{
    ui->setupUi(this);
    FModel->setAutomaticColumns();
    ui->DBGrid1->setModel(FModel);
    setupCommon({ui->Panel1, ui->B_OK, ui->B_Cancela, ui->B_Localiza, ui->B_Tabela,
                 ui->ComboBox1, ui->ComboBox2, ui->Word_Search, ui->RadioMaiuscula,
                 ui->RadioMinuscula, ui->RadioIdentico, ui->DBGrid1});
    ui->DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    connect(ui->DBGrid1, &QAbstractItemView::doubleClicked, this,
            &TF_PesquisaGlobal7::DBGrid1DblClick);
    connect(ui->DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TF_PesquisaGlobal7::DBGrid1TitleClick);
}

// Defaulted here because unique_ptr needs the complete Ui class to delete it, and the header only
// forward-declares that class.
TF_PesquisaGlobal7::~TF_PesquisaGlobal7() = default;

QVariant TF_PesquisaGlobal7::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString& OrderField)
{
    // The result is open only while the window is up, whatever way Open ends.
    auto closeResult = qScopeGuard([this] {
        cdsMain.close();
        FModel->reload();
    });

    cdsMain.close();
    query.setLines(wrapStatement(SQL, OrderField));
    reopen();
    // The column count is known only once the statement is open. The throw still passes through
    // the guard, which closes the result.
    if (ResultField < 1 || ResultField > cdsMain.fieldCount())
        throw std::out_of_range("ResultField " + std::to_string(ResultField)
                                + " is not a column of the lookup statement");

    if (Style == pgWordSearch) {
        FWidgets.B_Localiza->show();
        FWidgets.Panel1->show();
        Pesquisar1->setEnabled(true);
        ui->ComboBox1->clear();
        for (int i = 0; i < cdsMain.fieldCount(); ++i)
            ui->ComboBox1->addItem(cdsMain.field(i).name());
        // Chosen while ROWID is still listed, so DefaultField counts it: with ROWID, CODIGO, NOME
        // the value 2 picks CODIGO, which stays current when the loop below removes ROWID.
        selectEntry(ui->ComboBox1, DefaultField - 1);
        for (int i = 0; i < ui->ComboBox1->count(); ++i) {
            if (asciiUpper(ui->ComboBox1->itemText(i)) == QLatin1String("ROWID")) {
                ui->ComboBox1->removeItem(i);
                break;
            }
        }
        selectEntry(ui->ComboBox2, DefaultOperator - 1);
        FModo = 1;
    } else {
        FWidgets.B_Localiza->hide();
        FWidgets.Panel1->hide();
        Pesquisar1->setEnabled(false);
        FModo = 0;
    }

    QVariant result;
    // The library may be released (LibExit) while the window is up, from a host's timer in
    // this very loop: then the dialog is gone, and so is everything of it touched below.
    const QPointer<TF_PesquisaGlobal7> self(this);
    const int outcome = exec();
    if (!self) {
        // The guard's lambda would otherwise reach into the destroyed dialog through its captured
        // pointer.
        closeResult.dismiss();
        return QVariant();
    }
    if (outcome == QDialog::Accepted) {
        // The value must be read here, because the guard closes cdsMain as soon as Open returns.
        const int row = currentRow();
        if (row >= 0)
            result = cdsMain.value(row, ResultField - 1);
    }
    return result;
}

void TF_PesquisaGlobal7::showEvent(QShowEvent* event)
{
    LookupDialogBase::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored; those must not move the focus.
    if (!event->spontaneous())
        FormShow();
}

void TF_PesquisaGlobal7::FormShow()
{
    if (FModo == 1) {
        ui->Word_Search->setFocus();
        ui->Word_Search->selectAll();
    } else {
        ui->DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal7::cdsMainAfterOpen()
{
    for (int c = 0; c < FModel->columnCount(); ++c)
        ui->DBGrid1->setColumnHidden(
            c, asciiUpper(FModel->fieldNameOf(c)) == QLatin1String("ROWID"));
    ui->DBGrid1->resizeColumnsToContents();
}

void TF_PesquisaGlobal7::DBGrid1DblClick()
{
    accept();
}

void TF_PesquisaGlobal7::DBGrid1TitleClick(int column)
{
    const QString fieldName = FModel->fieldNameOf(column);
    if (fieldName.isEmpty())
        return;
    r14::forms::runCommand(this, [&] {
        WaitCursor wait;
        // Only the ORDER BY marker and what follows it change, so the search line stays and a
        // second title click replaces the first order.
        QStringList lines = query.lines();
        replaceOrderLine(lines, fieldName);
        query.setLines(lines);
        reopen();
    });
}

LookupDialogBase::SearchOutcome TF_PesquisaGlobal7::search()
{
    {
        // The inner block ends before countRows, so the normal cursor is back by then.
        WaitCursor wait;
        QStringList lines = query.lines();
        const QString value = applySearchLine(lines);
        query.setLines(lines);
        bindSearchValue(value);
        reopen();
    }
    return countRows();
}

} // namespace r14::lookup
