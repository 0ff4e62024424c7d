#pragma once
// The multi-selection lookup dialog: lists the rows of a caller's SELECT, narrows them by a
// search on one column and by the statement's active-flag column, colours inactive rows red,
// sorts by a click on a column header (in memory, the statement is not changed), and returns
// the text of the first data column of the chosen row, or of every marked row.
//
// Driven by the parameter record, which the dialog resets after every use:
//
//     F_PesquisaGlobal7Report->parametrosPesquisa.Sql = sql;
//     if (std::unique_ptr<QStringList> codes = F_PesquisaGlobal7Report->Open())
//         use(codes->at(0));
//
// Statement contract: in multiple-selection mode a first column SEL holding 0 or 1; then the
// data columns (the first is returned); last, when there is one, the active-flag column (1
// active, 0 inactive). The grid has eleven columns: the check box, nine data columns and the
// hidden active flag; a statement with more columns than that cannot be shown.

#include "lookup/lookup_dialog_base.h"

#include <memory>

class QSortFilterProxyModel;

namespace Ui {
class TF_PesquisaGlobal7Report;
}

namespace r14::lookup {

class TF_PesquisaGlobal7Report : public LookupDialogBase
{
    Q_OBJECT
public:
    // Grid columns by index.
    enum { grdColunSelecionado = 0, grdAtivo = 10, GridColumnCount = 11 };

    explicit TF_PesquisaGlobal7Report(r14::db::Connection& connection, QWidget* parent = nullptr);
    ~TF_PesquisaGlobal7Report() override;

    // Shows the dialog for parametrosPesquisa. Returns a new list the caller owns: single pick,
    // the result column of the current row (one empty text for an empty list); multiple
    // selection, that one row's result column when the result has exactly one row, otherwise
    // the result column of every marked row in the statement's order. No list (nullptr) on
    // cancel or close, or when preparing the dialog fails. The record is reset either way.
    std::unique_ptr<QStringList> Open();

    void LimparParametros();
    void MontarConsulta();

    TParametrosPesquisa parametrosPesquisa;
    // 0-based position of the result column among the data columns.
    int ResultField = 0;
    // True while a search runs because a filter check box changed.
    bool vAtualizandoCheck = false;

public slots:
    void FormShow();
    void chkAtivosClick();
    void chkInativosClick();
    void cxGrid1DBTableView1DblClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override; // FormCloseQuery
    SearchOutcome search() override;
    void afterOpen() override;
    int dataRowOfView(int viewRow) const override;
    int viewRowOfData(int dataRow) const override;

private:
    void prepare();
    void fillResult(QStringList& list);
    bool multiple() const { return parametrosPesquisa.utilizaMultiplasSelecao; }
    bool activeFilterShown() const;
    void setGridColumnShown(int column, bool shown);
    void fitColumns(bool toContent);
    enum class Mark { Set, Clear, Invert };
    void markAll(Mark mark);

    std::unique_ptr<Ui::TF_PesquisaGlobal7Report> ui;
    QSortFilterProxyModel* FSort = nullptr;
    bool FShowing = false;
    bool FFitToContent = false;
};

} // namespace r14::lookup
