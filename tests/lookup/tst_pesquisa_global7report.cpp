// The multi-selection lookup dialog: the parameter record and its resets, the active filter,
// the colours, the marks and the three shapes of the returned list.
#include "lookup/tf_pesquisaglobal7report.h"

#include "forms/error_display.h"
#include "lookup_test_support.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace r14::lookup;
using r14::lookup::test::answerMessageBox;
using r14::lookup::test::LookupDatabase;
using r14::lookup::test::whenShown;

namespace {

// Used where the active filter must show: the statement names ATIVO, which is enough to turn the
// filter on without nomeCampoAtivo.
const QString kFamilias = QStringLiteral("SELECT CODIGO, DESCRICAO, ATIVO FROM FAMILIA");
// SEL comes first because grid column 0 holds the marks; CODIGO, in column 1, is the value the
// tests expect back. It has no WHERE, so a test can append one.
const QString kMarcas = QStringLiteral("SELECT SEL, CODIGO, NOME FROM MARCA");

// Compares with a freshly built record rather than literal values, so a changed default needs no
// edit here. The fields are listed by hand: one added to the record goes unchecked until it is
// added below.
bool isDefault(const TParametrosPesquisa& p)
{
    const TParametrosPesquisa d;
    return p.Sql == d.Sql && p.ResultField == d.ResultField && p.DefaultField == d.DefaultField
           && p.DefaultOperator == d.DefaultOperator && p.nomeCampoAtivo == d.nomeCampoAtivo
           && p.Style == d.Style && p.utilizaMultiplasSelecao == d.utilizaMultiplasSelecao;
}

// One database serves the whole suite, while each test gets its own dialog and error list. Search
// text, check boxes and sorting therefore carry over between two openings within a test, but not
// from one test to the next.
class PesquisaGlobal7ReportTest : public ::testing::Test
{
protected:
    // Runs before the first fixture is built, which the dlg member needs: its initializer
    // dereferences db.
    static void SetUpTestSuite() { db = new LookupDatabase; }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }

    template <class T>
    T* child(const char* name)
    {
        // Null when no child has both this object name and this type. The helpers and tests
        // dereference the result directly, so the names must match those the dialog gives its
        // widgets.
        return dlg.findChild<T*>(name);
    }
    QTableView* grid() { return child<QTableView>("cxGrid1"); }
    QLineEdit* search() { return child<QLineEdit>("Word_Search"); }
    int rows() { return grid()->model()->rowCount(); }
    QVariant data(int row, int column, int role = Qt::DisplayRole)
    {
        // Row and column are those of the model the grid shows, so after sorting, row 0 is the top
        // displayed row. Column 0 holds the marks and the statement's data starts at column 1.
        return grid()->model()->index(row, column).data(role);
    }
    QStringList column(int c)
    {
        QStringList values;
        for (int r = 0; r < rows(); ++r)
            values << data(r, c).toString();
        return values;
    }
    void selectRow(int row)
    {
        // Column 1 is used because column 0 is hidden unless multiple selection is on.
        grid()->setCurrentIndex(grid()->model()->index(row, 1));
    }
    // Sets only the statement and the selection mode; a test wanting another field sets it just
    // before, since Open puts the record back to its defaults. A null result means no list was
    // given, which differs from a list with no entries.
    std::unique_ptr<QStringList> open(const QString& sql, bool multiple = false)
    {
        dlg.parametrosPesquisa.Sql = sql;
        dlg.parametrosPesquisa.utilizaMultiplasSelecao = multiple;
        return dlg.Open();
    }

    static LookupDatabase* db;
    TF_PesquisaGlobal7Report dlg{db->connection()};
    QStringList errors;
    // Declared after errors, so it is destroyed first and its lambda cannot outlive the list it
    // appends to.
    r14::forms::ScopedErrorPresenter recorder{
        [this](QWidget*, const QString& text) { errors << text; }};
};

LookupDatabase* PesquisaGlobal7ReportTest::db = nullptr;

TEST_F(PesquisaGlobal7ReportTest, OnlySqlSetRunsWithTheDefaultsAndThePreviousSearchText)
{
    // Typed before opening to show that Open keeps the text and searches with it: "ha" is
    // contained in both PICANHA and MAMINHA, so the match also ignores case.
    search()->setText("ha");
    QString columnName, comparison;
    QStringList names;
    // Each flag starts at the value that fails its expectation, so a callback that did not run
    // could not pass the test.
    bool stayedOpen = false, filterShown = true, checkShown = true;
    // The callback has to be armed before open, because Open returns only once the dialog is
    // finished; whatever is checked about the visible dialog is copied out here.
    whenShown(&dlg, [&] {
        columnName = child<QComboBox>("ComboBox1")->currentText();
        comparison = child<QComboBox>("ComboBox2")->currentText();
        names = column(2);
        filterShown = !child<QWidget>("pnlAtivo")->isHidden();
        // True if either the mark column or its button panel is visible, so the expected false
        // proves that both are hidden.
        checkShown = !grid()->isColumnHidden(0) || !child<QWidget>("pnlMultiplasSelecao")->isHidden();
        stayedOpen = dlg.isVisible();
        search()->setText("pican");
        QTest::keyClick(search(), Qt::Key_Return); // one row: accepted
    });
    const auto list = open(QStringLiteral("SELECT CODIGO, NOME FROM PRODUTO"));
    EXPECT_EQ(columnName, "NOME");
    EXPECT_EQ(comparison, "Contendo");
    EXPECT_EQ(names, QStringList({"PICANHA", "MAMINHA"}));
    EXPECT_FALSE(filterShown);
    EXPECT_FALSE(checkShown);
    EXPECT_TRUE(stayedOpen);
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, QStringList({"2"}));
    EXPECT_TRUE(isDefault(dlg.parametrosPesquisa));
}

// As in the single-selection dialog: Enter in an open list picks its entry, nothing more.
TEST_F(PesquisaGlobal7ReportTest, EnterInAnOpenListPicksItsEntryOnly)
{
    std::vector<int> picked;
    std::vector<bool> stayedOpen;
    whenShown(&dlg, [&] {
        for (const char* name : {"ComboBox1", "ComboBox2"}) {
            auto* list = child<QComboBox>(name);
            // Starts both lists at entry 0, so that picking the next entry must give index 1.
            list->setCurrentIndex(0);
            const bool listClosed = r14::lookup::test::pickNextEntryWithEnter(list);
            picked.push_back(list->currentIndex());
            stayedOpen.push_back(dlg.isVisible() && listClosed);
        }
        // Enter must have left the dialog open, so it is ended here; rejecting is also why open
        // gives null below.
        dlg.reject();
    });
    EXPECT_FALSE(open(QStringLiteral("SELECT CODIGO, NOME FROM PRODUTO")));
    EXPECT_EQ(picked, std::vector<int>({1, 1}));
    EXPECT_EQ(stayedOpen, std::vector<bool>({true, true}));
}

TEST_F(PesquisaGlobal7ReportTest, TheFirstSearchNeverClosesTheWindowEvenOnOneRow)
{
    // Matches exactly one row at opening. Return in the search box would accept a single row, but
    // the opening search must not, so the test still finds the window visible and accepts from the
    // grid.
    search()->setText("picanha");
    bool stayedOpen = false;
    whenShown(&dlg, [&] {
        stayedOpen = dlg.isVisible() && rows() == 1;
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Return);
    });
    const auto list = open(QStringLiteral("SELECT CODIGO, NOME FROM PRODUTO"));
    EXPECT_TRUE(stayedOpen);
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, QStringList({"2"}));
}

TEST_F(PesquisaGlobal7ReportTest, ActiveFilterFollowsTheCheckBoxes)
{
    QStringList ativos, ambos, inativos, nenhum;
    QString message;
    QStringList entries;
    whenShown(&dlg, [&] {
        for (int i = 0; i < child<QComboBox>("ComboBox1")->count(); ++i)
            entries << child<QComboBox>("ComboBox1")->itemText(i);
        // Read before any click, so it shows the opening state: active rows only. The next clicks
        // go through both, inactive only and neither, each list depending on the boxes left by the
        // step before.
        ativos = column(1);
        child<QCheckBox>("chkInativos")->setChecked(true);
        ambos = column(1);
        child<QCheckBox>("chkAtivos")->setChecked(false);
        inativos = column(1);
        // Must be arranged before the click, because the message box opens while setChecked is
        // still running.
        answerMessageBox(&message);
        child<QCheckBox>("chkInativos")->setChecked(false);
        nenhum = column(1);
    });
    search()->clear();
    open(kFamilias);
    EXPECT_EQ(entries, QStringList({"CODIGO", "DESCRICAO"})) << "the flag column is no search column";
    EXPECT_EQ(ativos, QStringList({"10", "20", "40"})) << "the pseudo-row 0 is inactive";
    EXPECT_EQ(ambos, QStringList({"0", "10", "20", "30", "40"}));
    EXPECT_EQ(inativos, QStringList({"0", "30"}));
    EXPECT_EQ(message, QString::fromUtf8("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
    EXPECT_EQ(nenhum, inativos) << "the list keeps its rows";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(PesquisaGlobal7ReportTest, ActiveColumnIsFoundByItsNameOrNamedByTheCaller)
{
    struct Case
    {
        const char* why;
        QString sql;
        QString nomeCampoAtivo;
        bool filterShown;
        QStringList codes;
        bool fails;
    };
    // In GRUPO, code 2 has SITUACAO 0. It stays listed in the first case, where nothing marks
    // SITUACAO as the flag, and drops out in the second, leaving 1 and 3. In the third, INATIVOS
    // contains ATIVO, but the statement offers no such column to filter on.
    const Case cases[] = {
        {"no ATIVO anywhere: no filter", "SELECT CODIGO, NOME, SITUACAO FROM GRUPO", "", false,
         {"1", "2", "3"}, false},
        {"a flag column of another name needs nomeCampoAtivo",
         "SELECT CODIGO, NOME, SITUACAO FROM GRUPO", "SITUACAO", true, {"1", "3"}, false},
        {"ATIVO inside another word turns the filter on; the search then fails",
         "SELECT CODIGO, NOME FROM GRUPO WHERE NOME <> 'INATIVOS'", "", true, {}, true},
    };
    for (const Case& c : cases) {
        // The fixture's list lasts for the whole test, so without this the count of a failing case
        // would carry into the next.
        errors.clear();
        QStringList codes;
        bool filterShown = false;
        whenShown(&dlg, [&] {
            filterShown = !child<QWidget>("pnlAtivo")->isHidden();
            codes = column(1);
        });
        search()->clear();
        // Set again on each pass because the previous Open reset the record.
        dlg.parametrosPesquisa.nomeCampoAtivo = c.nomeCampoAtivo;
        open(c.sql);
        EXPECT_EQ(filterShown, c.filterShown) << c.why;
        EXPECT_EQ(codes, c.codes) << c.why;
        EXPECT_EQ(errors.size(), c.fails ? 1 : 0) << c.why;
    }
}

TEST_F(PesquisaGlobal7ReportTest, InactiveRowsAreRedOnlyWhileTheActiveFilterShows)
{
    QVariant selectedFont, selectedBack, activeFont, inactiveFont, inactiveBack;
    whenShown(&dlg, [&] {
        // Brings in the inactive rows, giving codes 0, 10, 20, 30, 40: row 1 is then an active
        // family and row 3 an inactive one.
        child<QCheckBox>("chkInativos")->setChecked(true);
        // Row 0 is itself inactive, so white text here shows that the selection colour wins over
        // red.
        selectRow(0);
        selectedFont = data(0, 1, Qt::ForegroundRole);
        selectedBack = data(0, 1, Qt::BackgroundRole);
        activeFont = data(1, 2, Qt::ForegroundRole);   // TRASEIRO
        inactiveFont = data(3, 2, Qt::ForegroundRole); // PONTA DE AGULHA
        inactiveBack = data(3, 2, Qt::BackgroundRole);
    });
    search()->clear();
    open(kFamilias);
    EXPECT_EQ(selectedFont.value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(selectedBack.value<QColor>(), QColor(10, 36, 106));
    EXPECT_EQ(activeFont.value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(inactiveFont.value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(inactiveBack.isValid()) << "normal background";

    QVariant flagZeroFont;
    whenShown(&dlg, [&] { flagZeroFont = data(1, 1, Qt::ForegroundRole); }); // SUINOS, flag 0
    // nomeCampoAtivo is back at its default and the text has no ATIVO, so the filter is off and a
    // zero flag no longer colours the row.
    open("SELECT CODIGO, NOME, SITUACAO FROM GRUPO");
    EXPECT_EQ(flagZeroFont.value<QColor>(), QColor(Qt::black));
}

TEST_F(PesquisaGlobal7ReportTest, SinglePickOnAnEmptyListGivesOneEmptyText)
{
    search()->setText("nada disso");
    whenShown(&dlg, [&] { child<QToolButton>("B_OK")->click(); });
    const auto list = open(QStringLiteral("SELECT CODIGO, NOME FROM PRODUTO"));
    ASSERT_TRUE(list);
    // One entry, not an empty list: a caller in single selection can read the first element even
    // when nothing was found. QString compares null and empty as equal, so either passes.
    EXPECT_EQ(*list, QStringList({QString()}));
}

TEST_F(PesquisaGlobal7ReportTest, MultipleSelectionReturnsByTheThreeRules)
{
    search()->clear();

    // One row: returned marked or not.
    whenShown(&dlg, [&] { child<QToolButton>("B_OK")->click(); });
    auto list = open(kMarcas + " WHERE CODIGO = 102", true);
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, QStringList({"102"}));

    // Several rows, none marked: nothing.
    whenShown(&dlg, [&] { child<QToolButton>("B_OK")->click(); });
    list = open(kMarcas, true);
    ASSERT_TRUE(list);
    // Accepted without marks gives a list with no entries, while cancelling gives null.
    EXPECT_TRUE(list->isEmpty());

    // A click on a check box marks; a double-click marks its row and accepts.
    bool checkShown = false;
    QString caption = "?";
    whenShown(&dlg, [&] {
        checkShown = !grid()->isColumnHidden(0) && !child<QWidget>("pnlMultiplasSelecao")->isHidden();
        caption = grid()->model()->headerData(0, Qt::Horizontal).toString();
        // Sets the mark through the model, as a check box click would, on row 2, which is 103.
        grid()->model()->setData(grid()->model()->index(2, 0), Qt::Checked, Qt::CheckStateRole);
        // A cell in the name column of row 0, away from the check box, so the mark on 101 can come
        // only from the double-click. 103 was marked first, yet 101 is returned first.
        const QRect cell = grid()->visualRect(grid()->model()->index(0, 2));
        // A widget double-click arrives after the press of the same click.
        QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    });
    list = open(kMarcas, true);
    EXPECT_TRUE(checkShown);
    EXPECT_TRUE(caption.isEmpty());
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, QStringList({"101", "103"}));
}

TEST_F(PesquisaGlobal7ReportTest, MarkAllUnmarkAllAndInvertWorkInDisplayOrderAndReturnInStatementOrder)
{
    search()->clear();
    struct Step
    {
        const char* why;
        std::vector<const char*> buttons;
        QStringList expected;
    };
    const Step steps[] = {
        {"mark all", {"b_SelecionarTodos"}, {"101", "102", "103"}},
        {"unmark all", {"b_SelecionarTodos", "b_DesmarcarTodos"}, {}},
        {"invert after one mark", {"b_InverterSelecao"}, {"101", "103"}},
    };
    for (const Step& s : steps) {
        int currentAfter = -1;
        whenShown(&dlg, [&] {
            // Sorted before the row is chosen, since row numbers follow the display: row 1 is 102
            // here. Returning 101 before 103 then proves that the result does not follow the
            // display order.
            grid()->sortByColumn(1, Qt::DescendingOrder); // display order 103, 102, 101
            selectRow(1);
            // The step is recognised by the start of its description, so rewording that text would
            // drop the mark. With 102 marked, inverting leaves 101 and 103.
            if (QString(s.why).startsWith("invert"))
                grid()->model()->setData(grid()->model()->index(1, 0), Qt::Checked,
                                         Qt::CheckStateRole); // 102
            for (const char* b : s.buttons)
                child<QToolButton>(b)->click();
            // Read before B_OK ends the dialog; row 1 shows that the buttons did not leave the
            // current row elsewhere.
            currentAfter = grid()->currentIndex().row();
            child<QToolButton>("B_OK")->click();
        });
        const auto list = open(kMarcas, true);
        ASSERT_TRUE(list) << s.why;
        EXPECT_EQ(*list, s.expected) << s.why;
        EXPECT_EQ(currentAfter, 1) << s.why << ": back on the remembered row";
    }
}

TEST_F(PesquisaGlobal7ReportTest, CancelCloseAndFailedPreparationGiveNoListAndResetTheRecord)
{
    // Called before each Open, since every Open clears what was set.
    const auto setAll = [this](const QString& sql) {
        dlg.parametrosPesquisa.Sql = sql;
        dlg.parametrosPesquisa.DefaultField = 1;
        dlg.parametrosPesquisa.DefaultOperator = 4;
        dlg.parametrosPesquisa.nomeCampoAtivo = "SITUACAO";
        dlg.parametrosPesquisa.utilizaMultiplasSelecao = true;
    };
    for (int way = 0; way < 3; ++way) {
        whenShown(&dlg, [&] {
            if (way == 0)
                child<QToolButton>("B_Cancela")->click();
            else if (way == 1)
                QTest::keyClick(search(), Qt::Key_Escape);
            else
                dlg.close();
        });
        // GRUPO has no mark column of its own, so a constant 0 supplies SEL in first place, as
        // multiple selection expects here.
        setAll("SELECT 0 AS SEL, CODIGO, NOME, SITUACAO FROM GRUPO");
        EXPECT_FALSE(dlg.Open()) << way;
        EXPECT_TRUE(isDefault(dlg.parametrosPesquisa)) << way;
    }

    const QString tooWide = "SELECT 1 A, 2 B, 3 C, 4 D, 5 E, 6 F, 7 G, 8 H, 9 I, 10 J, 11 K, 12 L FROM DUAL";
    // An unknown table and a statement of twelve columns both fail before the window shows, so no
    // callback is armed and Open must return by itself.
    for (const QString& sql : {QStringLiteral("SELECT * FROM NAO_EXISTE"), tooWide}) {
        setAll(sql);
        EXPECT_FALSE(dlg.Open()) << sql.toStdString();
        EXPECT_TRUE(isDefault(dlg.parametrosPesquisa));
        EXPECT_FALSE(dlg.isVisible());
    }
    EXPECT_TRUE(errors.isEmpty()) << "a failed preparation is not reported";
}

TEST_F(PesquisaGlobal7ReportTest, ThreeDataColumnsThenFourShowsAllFour)
{
    search()->clear();
    // Walks all the grid's columns, not just those the statement fills, so a column left visible
    // by mistake would be listed too.
    const auto shownColumns = [this] {
        QList<int> shown;
        for (int c = 0; c < TF_PesquisaGlobal7Report::GridColumnCount; ++c)
            if (!grid()->isColumnHidden(c))
                shown << c;
        return shown;
    };
    QList<int> three, four;
    whenShown(&dlg, [&] { three = shownColumns(); });
    open("SELECT CODIGO, NOME, CODIGO * 2 AS DOBRO FROM PRODUTO");
    // The same dialog is opened again, so the column hidden for the three-column statement has to
    // come back for the fourth value. Column 0 stays out of both lists because multiple selection
    // is off.
    whenShown(&dlg, [&] { four = shownColumns(); });
    open("SELECT CODIGO, NOME, CODIGO * 2 AS DOBRO, CODIGO * 3 AS TRIPLO FROM PRODUTO");
    EXPECT_EQ(three, QList<int>({1, 2, 3}));
    EXPECT_EQ(four, QList<int>({1, 2, 3, 4}));
}

} // namespace
