#pragma once
// What the two lookup dialogs share: the query on the caller's connection and its in-memory
// result, the grid model, the tool bar, the pop-up menus with their keys (F3 searches, Enter
// accepts, Esc cancels, Enter in the search box searches, Enter in an open drop-down list picks
// its entry only), the search panel, the hourglass
// and the counting of rows after a search.
//
// A derived dialog builds its widgets from its form, hands them over with setupCommon() and
// implements search(): the body of its "Localizar" command, which may throw; errors are shown
// by the application's error display and the window stays open.

#include "lookup/lookup_sql.h"
#include "lookup/lookup_types.h"
#include "platform/db/mem_dataset.h"
#include "platform/db/query.h"

#include <QDialog>

class QAbstractItemView;
class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;

namespace r14::db {
class Connection;
}

namespace r14::lookup {

class LookupGridModel;

class LookupDialogBase : public QDialog
{
    Q_OBJECT
public:
    // How a search ended: it failed (error shown), stopped with a message, listed the rows
    // without closing, accepted the only row, or made the first of several rows current.
    enum class SearchOutcome { Failed, Stopped, Listed, Accepted, Many };

    ~LookupDialogBase() override;

    // Every showing opens centred on the window it opens over (the report window), or on the
    // screen.
    void setVisible(bool visible) override;

    // The comparison builder both dialogs offer.
    static SearchPredicate Predicado(const QString& operador, const QString& valor)
    {
        return r14::lookup::Predicado(operador, valor);
    }

public slots:
    void B_OKClick();
    void B_CancelaClick();
    void OK1Click();
    void Cancela1Click();
    void Pesquisar1Click();
    void B_LocalizaClick();
    void Localizar1Click();
    void Word_SearchChange(const QString& text);

protected:
    struct CommonWidgets
    {
        QWidget* Panel1 = nullptr;
        QToolButton* B_OK = nullptr;
        QToolButton* B_Cancela = nullptr;
        QToolButton* B_Localiza = nullptr;
        QToolButton* B_Tabela = nullptr;
        QComboBox* ComboBox1 = nullptr;
        QComboBox* ComboBox2 = nullptr;
        QLineEdit* Word_Search = nullptr;
        QRadioButton* RadioMaiuscula = nullptr;
        QRadioButton* RadioMinuscula = nullptr;
        QRadioButton* RadioIdentico = nullptr;
        QAbstractItemView* grid = nullptr;
    };

    LookupDialogBase(r14::db::Connection& connection, QWidget* parent);

    // Call once, after the form's widgets exist and the grid shows `FModel` (directly or
    // through a sort proxy).
    void setupCommon(const CommonWidgets& widgets);

    // The body of the search command; throws on failure.
    virtual SearchOutcome search() = 0;
    // Runs search() with errors going to the error display.
    SearchOutcome runSearch();

    // Enter in the search box.
    void Word_SearchKeyDown(int key);

    // The search line from the chosen column, case option, operator and text, put between the
    // markers of the statement lines, with its value bound.
    // Returns the value for the search parameter; bind it with bindSearchValue() once the
    // lines are in the query.
    QString applySearchLine(QStringList& lines) const;
    void bindSearchValue(const QString& value);
    CaseOption caseOption() const;

    // Closes and reopens the result from `query`, refreshes the grid and makes the first row
    // current. The result stays closed (the list empty) when opening fails.
    void reopen();
    virtual void afterOpen() {}

    // After a search: one row accepts it, several make the first current and report Many.
    SearchOutcome countRows();

    // The grid's rows in display order against the result's rows.
    virtual int dataRowOfView(int viewRow) const { return viewRow; }
    virtual int viewRowOfData(int dataRow) const { return dataRow; }
    // The result's current row, -1 when the list is empty.
    int currentRow() const;
    void setCurrentRow(int dataRow);

    void showInformation(const QString& text);

    bool eventFilter(QObject* watched, QEvent* event) override;

    r14::db::Connection& FConnection;
    r14::db::Query query;
    r14::db::MemDataset cdsMain;
    LookupGridModel* FModel = nullptr;
    CommonWidgets FWidgets;

    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* N1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Localizar1 = nullptr;

    // 1 while the dialog runs in word-search mode, 0 otherwise.
    int FModo = 0;

private:
    void onGridCurrentChanged();
    // True for the drop-down list of ComboBox1 or ComboBox2 (its view or its pop-up window).
    bool isOpenListOfCombo(const QObject* watched) const;
};

} // namespace r14::lookup
