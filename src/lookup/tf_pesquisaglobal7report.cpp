/*
 * Lets the user pick one row or mark several in the result of a caller's SELECT, and returns their
 * texts as a list. Open has prepare() map the statement's fields onto a fixed set of grid columns,
 * runs the window, and collects the result before the record is reset. Each search rebuilds the
 * statement from parametrosPesquisa, so that record must stay intact while the window is up. The
 * grid shows FModel through the sorting proxy FSort, so view rows and data rows differ, and marks
 * and results work on data rows.
 */
#include "lookup/tf_pesquisaglobal7report.h"

#include "ui_tf_pesquisaglobal7report.h"

#include "lookup/lookup_grid_model.h"
#include "lookup/wait_cursor.h"

#include <QHeaderView>
#include <QPointer>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QStyle>

#include <stdexcept>

namespace r14::lookup {

namespace {

constexpr int kCheckColumnWidth = 41;
// Applies to grid column 1 only, and only when widths follow the content.
constexpr int kFirstDataColumnMinWidth = 50;

void selectEntry(QComboBox* combo, const QVariant& oneBased)
{
    // A value that is no number gives ok == false and selects nothing. The default operator 3
    // becomes index 2.
    bool ok = false;
    const int index = oneBased.toInt(&ok) - 1;
    combo->setCurrentIndex(ok && index >= 0 && index < combo->count() ? index : -1);
}

LookupGridModel::Column gridColumn(const QString& name, bool checkBox = false)
{
    LookupGridModel::Column column;
    column.name = name;
    column.checkBox = checkBox;
    return column;
}

QList<LookupGridModel::Column> gridColumns()
{
    // The order must match the grid column enum: index 0 is the check box, indexes 1 to 9 are
    // named Column2 to Column10, and index 10 is grdAtivo.
    QList<LookupGridModel::Column> columns{gridColumn(QStringLiteral("grdColunSelecionado"), true)};
    for (int i = 2; i <= 10; ++i)
        columns << gridColumn(QStringLiteral("cxGrid1DBTableView1Column%1").arg(i));
    columns << gridColumn(QStringLiteral("grdAtivo"));
    return columns;
}

} // namespace

TF_PesquisaGlobal7Report::TF_PesquisaGlobal7Report(r14::db::Connection& connection,
                                                   QWidget* parent)
    : LookupDialogBase(connection, parent)
    , ui(std::make_unique<Ui::TF_PesquisaGlobal7Report>())
{
    ui->setupUi(this);
    FModel->setFixedColumns(gridColumns());
    FModel->setColouring(true, grdAtivo, false);
    FSort = new QSortFilterProxyModel(this);
    FSort->setSourceModel(FModel);
    FSort->setSortRole(LookupGridModel::SortRole);

    QTableView* grid = ui->cxGrid1;
    grid->setModel(FSort);
    // Enabling sorting sorts at once by the indicator's column. Section -1 means no column, so the
    // rows first appear in the statement's order.
    grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid->setSortingEnabled(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers); // the check box toggles by click
    // The selected row is drawn white on dark blue, focused or not.
    QPalette palette = grid->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, QColor(10, 36, 106));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    grid->setPalette(palette);
    grid->setColumnHidden(grdAtivo, true);

    setupCommon({ui->Panel1, ui->B_OK, ui->B_Cancela, ui->B_Localiza, ui->B_Tabela,
                 ui->ComboBox1, ui->ComboBox2, ui->Word_Search, ui->RadioMaiuscula,
                 ui->RadioMinuscula, ui->RadioIdentico, grid});

    ui->b_SelecionarTodos->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));
    ui->b_DesmarcarTodos->setIcon(style()->standardIcon(QStyle::SP_DialogNoButton));
    ui->b_InverterSelecao->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));

    connect(grid, &QAbstractItemView::doubleClicked, this,
            &TF_PesquisaGlobal7Report::cxGrid1DBTableView1DblClick);
    // toggled also fires when code changes a box, which is why FormShow blocks the signals and
    // chkAtivosClick ignores a hidden dialog.
    connect(ui->chkAtivos, &QCheckBox::toggled, this, &TF_PesquisaGlobal7Report::chkAtivosClick);
    connect(ui->chkInativos, &QCheckBox::toggled, this,
            &TF_PesquisaGlobal7Report::chkInativosClick);
    connect(ui->b_SelecionarTodos, &QToolButton::clicked, this,
            &TF_PesquisaGlobal7Report::b_SelecionarTodosClick);
    connect(ui->b_DesmarcarTodos, &QToolButton::clicked, this,
            &TF_PesquisaGlobal7Report::b_DesmarcarTodosClick);
    connect(ui->b_InverterSelecao, &QToolButton::clicked, this,
            &TF_PesquisaGlobal7Report::b_InverterSelecaoClick);

    // FormCreate
    LimparParametros();
}

TF_PesquisaGlobal7Report::~TF_PesquisaGlobal7Report() = default;

void TF_PesquisaGlobal7Report::LimparParametros()
{
    parametrosPesquisa = TParametrosPesquisa{};
}

void TF_PesquisaGlobal7Report::MontarConsulta()
{
    // Starts again from the caller's SQL, which drops the search line and the active-flag line of
    // an earlier search.
    cdsMain.close();
    query.setLines(wrapReportStatement(parametrosPesquisa.Sql));
    reopen();
}

std::unique_ptr<QStringList> TF_PesquisaGlobal7Report::Open()
{
    // A plain lambda called by hand, not a scope guard, because it must not run once the dialog
    // has been destroyed inside exec().
    const auto closeResult = [this] {
        cdsMain.close();
        FModel->reload();
    };
    try {
        prepare();
    } catch (...) {
        // Not reported: the caller sees no list.
        LimparParametros();
        closeResult();
        return nullptr;
    }

    std::unique_ptr<QStringList> list;
    // LibExit may free the dialog inside its own loop (a host's timer): nothing was chosen,
    // and nothing of the dialog may be touched any more.
    const QPointer<TF_PesquisaGlobal7Report> self(this);
    const int outcome = exec();
    if (!self)
        return nullptr;
    if (outcome == QDialog::Accepted) {
        list = std::make_unique<QStringList>();
        try {
            fillResult(*list);
        } catch (...) {
            // A multiple-selection statement without SEL: the list as far as it was filled.
        }
        LimparParametros();
    }
    closeResult();
    return list;
}

void TF_PesquisaGlobal7Report::prepare()
{
    TParametrosPesquisa& p = parametrosPesquisa;
    const bool multi = multiple();

    ui->pnlMultiplasSelecao->setVisible(multi);
    setGridColumnShown(grdColunSelecionado, multi);

    // When the caller names no flag column, the text ATIVO in the statement, in any letter case,
    // is enough to assume a column of that name.
    if (p.nomeCampoAtivo.isEmpty() && asciiUpper(p.Sql).contains(QLatin1String("ATIVO")))
        p.nomeCampoAtivo = QStringLiteral("ATIVO");
    ui->pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());
    // The grid columns outlive each call, so the fields and captions of the previous statement are
    // cleared before new ones are mapped.
    for (int c = 0; c < GridColumnCount; ++c) {
        FModel->column(c).fieldName.clear();
        FModel->column(c).captionSet = false;
    }
    FModel->column(grdAtivo).fieldName = p.nomeCampoAtivo;

    MontarConsulta();

    FWidgets.B_Localiza->show();
    FWidgets.Panel1->show();
    Pesquisar1->setEnabled(true);

    QComboBox* columns = ui->ComboBox1;
    columns->clear();
    for (int i = 0; i < cdsMain.fieldCount(); ++i)
        columns->addItem(cdsMain.field(i).name());
    // Only remembered in the loop and removed after it, so that combo positions still equal field
    // positions while the grid columns are assigned.
    int activeEntry = -1;
    for (int i = 0; i < columns->count(); ++i) {
        const QString name = columns->itemText(i);
        if (asciiUpper(name) == p.nomeCampoAtivo)
            activeEntry = i;
        // With marking, SEL is field 0 and belongs in the check-box column 0. Without it that
        // column stays unused and field 0 goes to grid column 1.
        const int gridColumn = multi ? i : i + 1;
        // Marking mode thus takes up to eleven fields and single mode up to ten. Open catches the
        // exception and returns no list.
        if (gridColumn >= GridColumnCount)
            throw std::out_of_range("the lookup statement has more columns than the grid shows");
        FModel->column(gridColumn).fieldName = name;
    }
    if (activeEntry >= 0)
        columns->removeItem(activeEntry);
    // Leaves out the active flag but still counts SEL, which is removed only further down; the
    // visibility rule below depends on that.
    const int n = columns->count();

    const int first = multi ? 0 : 1;
    // SEL, CODIGO, NOME, ATIVO with marking gives n = 3 and shows columns 0 to 2. CODIGO, NOME,
    // ATIVO without marking gives n = 2 and shows columns 1 and 2. The flag stays hidden in both
    // cases because it comes last.
    for (int c = first; c <= 9; ++c)
        setGridColumnShown(c, multi ? c < n : c <= n);
    if (multi) {
        FModel->column(grdColunSelecionado).caption.clear();
        FModel->column(grdColunSelecionado).captionSet = true;
    }
    FFitToContent = n > 3;

    if (multi) {
        for (int i = 0; i < columns->count(); ++i) {
            if (asciiUpper(columns->itemText(i)) == QLatin1String("SEL")) {
                columns->removeItem(i);
                break;
            }
        }
    }
    // SEL and the active flag are gone from the list by now, so DefaultField counts data columns
    // only: with SEL, CODIGO, NOME the value 2 selects NOME.
    selectEntry(columns, p.DefaultField);
    selectEntry(ui->ComboBox2, p.DefaultOperator);
    FModo = 1;

    // The statement was opened before its fields were mapped, so the model is reloaded and the
    // widths are set once the mapping is complete.
    FModel->reload();
    afterOpen();
    setCurrentRow(cdsMain.isEmpty() ? -1 : 0);
}

void TF_PesquisaGlobal7Report::setGridColumnShown(int column, bool shown)
{
    ui->cxGrid1->setColumnHidden(column, !shown);
}

void TF_PesquisaGlobal7Report::afterOpen()
{
    FModel->setColouring(true, grdAtivo, activeFilterShown());
    fitColumns(FFitToContent);
}

void TF_PesquisaGlobal7Report::fitColumns(bool toContent)
{
    QHeaderView* header = ui->cxGrid1->horizontalHeader();
    header->setStretchLastSection(false);
    // Header modes persist between calls, so a Stretch left by a narrow statement is undone before
    // the new widths are set.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(grdColunSelecionado, QHeaderView::Fixed);
    header->resizeSection(grdColunSelecionado, kCheckColumnWidth);
    for (int c = 1; c < GridColumnCount; ++c) {
        if (toContent)
            ui->cxGrid1->resizeColumnToContents(c);
        else
            header->setSectionResizeMode(c, QHeaderView::Stretch);
    }
    // A first data column whose content needs 32 pixels is widened to 50. Stretched columns take
    // their size from the header, so they are left out.
    if (toContent && header->sectionSize(1) < kFirstDataColumnMinWidth)
        header->resizeSection(1, kFirstDataColumnMinWidth);
}

bool TF_PesquisaGlobal7Report::activeFilterShown() const
{
    // isHidden() reports the panel's own setting. isVisible() would be false while prepare() runs,
    // because the dialog itself is not up yet.
    return !ui->pnlAtivo->isHidden();
}

void TF_PesquisaGlobal7Report::showEvent(QShowEvent* event)
{
    LookupDialogBase::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TF_PesquisaGlobal7Report::FormShow()
{
    vAtualizandoCheck = false;
    {
        // One search below stands for the ones the two boxes would each start.
        const QSignalBlocker blockAtivos(ui->chkAtivos);
        const QSignalBlocker blockInativos(ui->chkInativos);
        ui->chkAtivos->setChecked(true);
        ui->chkInativos->setChecked(false);
    }
    ui->Word_Search->setFocus();
    ui->Word_Search->selectAll();
    // Makes search() skip countRows for the search that comes with opening. With only the first
    // box ticked, that search lists the active rows when the filter panel is shown.
    FShowing = true;
    runSearch();
    FShowing = false;
}

// An accepted dialog keeps its record here, because fillResult still asks multiple() about it;
// Open resets it afterwards.
void TF_PesquisaGlobal7Report::done(int result)
{
    // FormCloseQuery: every close but OK puts the record back to its defaults.
    if (result != QDialog::Accepted)
        LimparParametros();
    LookupDialogBase::done(result);
}

LookupDialogBase::SearchOutcome TF_PesquisaGlobal7Report::search()
{
    const bool activeFilter = activeFilterShown();
    const bool ativos = ui->chkAtivos->isChecked();
    const bool inativos = ui->chkInativos->isChecked();
    // Stops before the statement is rebuilt, so the rows already listed stay.
    if (activeFilter && !ativos && !inativos) {
        showInformation(QString::fromUtf8("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return SearchOutcome::Stopped;
    }
    // Needed before each search: the flag condition is appended to the lines, so without a rebuild
    // the conditions of successive searches would pile up.
    MontarConsulta();
    {
        WaitCursor wait;
        QStringList lines = query.lines();
        const QString value = applySearchLine(lines);
        if (activeFilter) {
            const QString& field = parametrosPesquisa.nomeCampoAtivo;
            // The line starts with AND because it continues the WHERE of the search line; the
            // ORDER BY marker in between is only an SQL comment. With both boxes ticked no
            // condition is needed and an empty line is added.
            if (ativos && !inativos)
                lines << QStringLiteral(" AND ") + field + QStringLiteral(" = 1 ");
            else if (inativos && !ativos)
                lines << QStringLiteral(" AND ") + field + QStringLiteral(" = 0 ");
            else
                lines << QString();
        }
        query.setLines(lines);
        bindSearchValue(value);
        reopen();
    }
    if (vAtualizandoCheck || FShowing)
        return SearchOutcome::Listed;
    return countRows();
}

void TF_PesquisaGlobal7Report::chkAtivosClick()
{
    // A box toggled while the dialog is hidden starts no search; the one in FormShow covers it.
    if (!isVisible())
        return;
    vAtualizandoCheck = true;
    runSearch();
    vAtualizandoCheck = false;
}

void TF_PesquisaGlobal7Report::chkInativosClick()
{
    // One handler serves both boxes, since search() reads the state of each.
    chkAtivosClick();
}

void TF_PesquisaGlobal7Report::cxGrid1DBTableView1DblClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // fillResult returns marked rows, so the double-clicked row is marked first. Rows marked
    // earlier are returned along with it.
    if (multiple())
        FModel->setMark(row, true);
    accept();
}

void TF_PesquisaGlobal7Report::b_SelecionarTodosClick()
{
    markAll(Mark::Set);
}

void TF_PesquisaGlobal7Report::b_DesmarcarTodosClick()
{
    markAll(Mark::Clear);
}

void TF_PesquisaGlobal7Report::b_InverterSelecaoClick()
{
    markAll(Mark::Invert);
}

void TF_PesquisaGlobal7Report::markAll(Mark mark)
{
    const int remembered = currentRow();
    if (remembered < 0)
        return;
    // Rows in display order, taken before marking: sorting by the marks may move them.
    QList<int> rows;
    for (int v = 0; v < FSort->rowCount(); ++v)
        rows << dataRowOfView(v);
    // These are data rows, which keep their numbers even if the proxy re-sorts the view after a
    // mark changes.
    for (int row : std::as_const(rows)) {
        switch (mark) {
        case Mark::Set: FModel->setMark(row, true); break;
        case Mark::Clear: FModel->setMark(row, false); break;
        // Only the text "0" turns into a set mark; any other text is cleared.
        case Mark::Invert: FModel->setMark(row, FModel->markText(row) == QLatin1String("0")); break;
        }
    }
    setCurrentRow(remembered);
}

void TF_PesquisaGlobal7Report::fillResult(QStringList& list)
{
    const bool multi = multiple();
    // Skips SEL in marking mode: ResultField 0 reads field 1 there and field 0 in single mode.
    const int column = ResultField + (multi ? 1 : 0);
    if (!cdsMain.isOpen()) {
        if (!multi)
            list << QString(); // an empty list picked: one empty text
        return;
    }
    if (column < 0 || column >= cdsMain.fieldCount())
        throw std::out_of_range("the lookup statement has no result column");
    if (!multi) {
        const int row = currentRow();
        list << (row >= 0 ? cdsMain.displayText(row, column) : QString());
        return;
    }
    // A lone row is returned whether or not it is marked, so the user need not tick it.
    if (cdsMain.recordCount() == 1) {
        list << cdsMain.displayText(0, column);
        return;
    }
    const int sel = cdsMain.fieldIndex(QStringLiteral("SEL"));
    if (sel < 0)
        throw std::runtime_error("the multiple-selection statement has no SEL column");
    // Walks the dataset and not the view, so the list follows the statement's order however the
    // grid is sorted.
    for (int row = 0; row < cdsMain.recordCount(); ++row)
        if (cdsMain.value(row, sel).toInt() == 1)
            list << cdsMain.displayText(row, column);
}

int TF_PesquisaGlobal7Report::dataRowOfView(int viewRow) const
{
    // Any column would do for the mapping, as only the row is used. An index that maps to nothing
    // has row -1.
    return FSort->mapToSource(FSort->index(viewRow, 0)).row();
}

int TF_PesquisaGlobal7Report::viewRowOfData(int dataRow) const
{
    // The inverse of dataRowOfView; the result holds only until the proxy sorts again.
    return FSort->mapFromSource(FModel->index(dataRow, 0)).row();
}

} // namespace r14::lookup
