#pragma once
// The single-selection lookup dialog: lists the rows of any SELECT on the connection it was
// given, narrows them by a search on one column (word-search mode), orders them by a click on
// a column title, and returns the value of one column of the row the user accepts.
//
//     QVariant code = F_PesquisaGlobal7->Open(sql, 1, 2, 3, pgWordSearch, QString());
//     if (!code.isNull()) edit->setText(code.toString());
//
// A column named ROWID (any case) is hidden from the grid and from the column list, and still
// counts in the position ResultField. The search text reaches the database as a bound value.
// The dialog keeps its search text, case option and, through list-only calls, its column and
// operator lists from one call to the next; each Open starts without search and order.

#include "lookup/lookup_dialog_base.h"

#include <memory>

namespace Ui {
class TF_PesquisaGlobal7;
}

namespace r14::lookup {

class TF_PesquisaGlobal7 : public LookupDialogBase
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal7(r14::db::Connection& connection, QWidget* parent = nullptr);
    ~TF_PesquisaGlobal7() override;

    // Shows the dialog modally for `SQL`. Returns the value of the 1-based column ResultField
    // (counted among all columns of the statement) of the row current when the user accepts;
    // a null QVariant when the user cancels or closes the window or accepts an empty list.
    // A statement the database rejects raises its DbError before the window shows; a
    // ResultField outside the statement's columns raises std::out_of_range.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString& OrderField);

public slots:
    void DBGrid1DblClick();
    void DBGrid1TitleClick(int column);
    void FormShow();
    void cdsMainAfterOpen();

protected:
    void showEvent(QShowEvent* event) override;
    SearchOutcome search() override;
    void afterOpen() override { cdsMainAfterOpen(); }

private:
    std::unique_ptr<Ui::TF_PesquisaGlobal7> ui;
};

} // namespace r14::lookup
