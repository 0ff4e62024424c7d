// The single-selection lookup dialog driven as a user would: keys, clicks and searches on a
// small database, results read after the modal loop returns.
#include "lookup/tf_pesquisaglobal7.h"

#include "forms/error_display.h"
#include "forms/preview7.h"
#include "forms/print_form7.h"
#include "lookup/tf_pesquisaglobal7report.h"
#include "lookup_test_support.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace r14::lookup;
using r14::lookup::test::LookupDatabase;
using r14::lookup::test::whenShown;

namespace {

// Eight rows; as a result field, 1 is CODIGO and 2 is NOME, while cell() counts its columns from
// 0.
const QString kProdutos = QStringLiteral("SELECT CODIGO, NOME FROM PRODUTO");

// One database serves the whole suite, as the tests only read it, and each test gets a new dialog.
// The dialog's initializer dereferences `db`, so the database must exist before a fixture object
// is built; googletest runs SetUpTestSuite first.
class PesquisaGlobal7Test : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { db = new LookupDatabase; }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }

    // The controls are found by object name, so renaming one in the dialog makes these helpers
    // return null and the tests crash on it.
    QTableView* grid() { return dlg.findChild<QTableView*>("DBGrid1"); }
    QLineEdit* search() { return dlg.findChild<QLineEdit*>("Word_Search"); }
    QComboBox* columns() { return dlg.findChild<QComboBox*>("ComboBox1"); }
    QComboBox* operators() { return dlg.findChild<QComboBox*>("ComboBox2"); }
    int rows() { return grid()->model()->rowCount(); }
    QString cell(int row, int column)
    {
        return grid()->model()->index(row, column).data().toString();
    }
    // Types `text` into the search box and presses Enter there.
    void searchFor(const QString& text)
    {
        // The focus goes to the box first because several tests check where it is after Enter.
        search()->setFocus();
        search()->setText(text);
        QTest::keyClick(search(), Qt::Key_Return);
    }
    // With its defaults this preselects NOME and "Contendo" and sorts by code. Open blocks until
    // the window closes, so whenShown has to be called before this.
    QVariant openWords(int resultField = 1, const QString& sql = kProdutos,
                       const QString& order = QStringLiteral("CODIGO"))
    {
        return dlg.Open(sql, resultField, 2, 3, pgWordSearch, order);
    }

    static LookupDatabase* db;
    TF_PesquisaGlobal7 dlg{db->connection()};
    // Declared before the recorder that writes to it, so it is built earlier and destroyed later.
    QStringList errors;
    r14::forms::ScopedErrorPresenter recorder{
        [this](QWidget*, const QString& text) { errors << text; }};
};

LookupDatabase* PesquisaGlobal7Test::db = nullptr;

TEST_F(PesquisaGlobal7Test, ListOnlyShowsEveryRowWithoutSearchAndEnterAcceptsTheCurrentRow)
{
    int listed = -1;
    // The starting values are the wrong answers, so the checks below fail if the steps never run.
    bool panelHidden = false, f3Searched = true, gridFocused = false;
    whenShown(&dlg, [&] {
        listed = rows();
        panelHidden = dlg.findChild<QWidget*>("Panel1")->isHidden()
                      && dlg.findChild<QToolButton*>("B_Localiza")->isHidden();
        gridFocused = QApplication::focusWidget() == grid();
        // This text matches one row of the eight, so a search started by F3 would change the row
        // count.
        search()->setText("PICANHA");
        QTest::keyClick(grid(), Qt::Key_F3);
        f3Searched = rows() != listed;
        // Two steps down from the first row reach code 3, whose second column is COPO D'AGUA.
        QTest::keyClick(grid(), Qt::Key_Down);
        QTest::keyClick(grid(), Qt::Key_Down);
        QTest::keyClick(grid(), Qt::Key_Return);
    });
    const QVariant result = dlg.Open(kProdutos, 2, 2, 3, pgSingle, "CODIGO");
    EXPECT_EQ(listed, 8);
    EXPECT_TRUE(panelHidden);
    EXPECT_TRUE(gridFocused);
    EXPECT_FALSE(f3Searched) << "F3 must do nothing in list-only mode";
    EXPECT_EQ(result.toString(), "COPO D'AGUA");
}

TEST_F(PesquisaGlobal7Test, WordSearchStartsWithAllRowsAndThePreviousTextSelectedInTheSearchBox)
{
    // Set before Open, this stands for the text left over from an earlier lookup.
    search()->setText("CUP");
    int listed = -1;
    bool focused = false;
    QString selected, column, comparison;
    whenShown(&dlg, [&] {
        listed = rows();
        focused = QApplication::focusWidget() == search();
        selected = search()->selectedText();
        column = columns()->currentText();
        comparison = operators()->currentText();
        QTest::keyClick(search(), Qt::Key_Escape);
    });
    EXPECT_TRUE(openWords().isNull()) << "Esc cancels";
    EXPECT_EQ(listed, 8);
    EXPECT_TRUE(focused);
    EXPECT_EQ(selected, "CUP");
    EXPECT_EQ(column, "NOME");
    EXPECT_EQ(comparison, "Contendo");
}

TEST_F(PesquisaGlobal7Test, ASearchMatchingOneRowAcceptsItAndReturnsTheResultColumn)
{
    // One match closes the window without a further key. The second run on the same dialog shows
    // that it can be opened again and that the result field alone decides which column comes back:
    // 2 or PICANHA.
    whenShown(&dlg, [&] { searchFor("pican"); });
    EXPECT_EQ(openWords(1).toInt(), 2);
    whenShown(&dlg, [&] { searchFor("pican"); });
    EXPECT_EQ(openWords(2).toString(), "PICANHA");
}

TEST_F(PesquisaGlobal7Test, ASearchMatchingSeveralRowsStaysOpenOnTheFirstWithTheFocusKept)
{
    int listed = -1, current = -1;
    bool open = false, focusKept = false;
    whenShown(&dlg, [&] {
        searchFor("ha"); // PICANHA, MAMINHA
        open = dlg.isVisible();
        listed = rows();
        current = grid()->currentIndex().row();
        focusKept = QApplication::focusWidget() == search();
        // Enter in the search box would search again; in the grid it accepts the current row,
        // which is PICANHA because code 2 sorts before MAMINHA's 7.
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Return);
    });
    EXPECT_EQ(openWords(2).toString(), "PICANHA");
    EXPECT_TRUE(open);
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(current, 0);
    EXPECT_TRUE(focusKept);
}

TEST_F(PesquisaGlobal7Test, ASearchMatchingNothingEmptiesTheListAndOkGivesNull)
{
    int listed = -1;
    bool gridFocused = false;
    whenShown(&dlg, [&] {
        searchFor("nada disso");
        listed = rows();
        gridFocused = QApplication::focusWidget() == grid();
        // With no row left there is nothing to return, so even OK gives Null, the same as a
        // cancel.
        dlg.findChild<QToolButton*>("B_OK")->click();
    });
    EXPECT_TRUE(openWords().isNull());
    EXPECT_EQ(listed, 0);
    EXPECT_TRUE(gridFocused) << "Enter in the search box moves on to the grid";
}

TEST_F(PesquisaGlobal7Test, SearchTextsAreDataNeverSql)
{
    struct Case
    {
        const char* why;
        QString text;
        QStringList names;
    };
    const Case cases[] = {
        {"an apostrophe is found where it occurs", "d'a", {"COPO D'AGUA", "D'AVILA"}},
        {"a text closing the literal is still a literal", "x' OR '1'='1", {}},
        {"a comment opener is just text", "a' --", {}},
    };
    // The names are read while the window is still open, which holds because no case here matches
    // exactly one row. If the second text closed its literal, its OR condition would be true for
    // all the rows instead of finding none.
    for (const Case& c : cases) {
        QStringList names;
        whenShown(&dlg, [&] {
            searchFor(c.text);
            for (int r = 0; r < rows(); ++r)
                names << cell(r, 1);
        });
        openWords();
        EXPECT_EQ(names, c.names) << c.why;
    }
    // A broken statement would also leave the list empty, so the empty results above prove nothing
    // unless no error was raised.
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(PesquisaGlobal7Test, UpperCaseOptionConvertsAsciiLettersOnly)
{
    // "ação" becomes "AçãO", which the upper-cased column "AÇÃO" does not contain; the ASCII
    // spelling finds its row.
    int listed = -1;
    whenShown(&dlg, [&] {
        dlg.findChild<QRadioButton*>("RadioMaiuscula")->setChecked(true);
        searchFor(QString::fromUtf8("ação"));
        listed = rows();
    });
    openWords();
    EXPECT_EQ(listed, 0);
    // Just one name contains ACAO, so the search accepts it by itself and Open returns its code,
    // 6.
    whenShown(&dlg, [&] { searchFor("acao"); });
    EXPECT_EQ(openWords().toInt(), 6);
}

TEST_F(PesquisaGlobal7Test, TitleClickOrderAndSearchKeepEachOther)
{
    QStringList afterSearch, afterClick;
    whenShown(&dlg, [&] {
        // Title columns count from 0, unlike the result field, so 1 is NOME here.
        dlg.DBGrid1TitleClick(1); // order by NOME
        searchFor("a");           // keeps the order
        for (int r = 0; r < rows(); ++r)
            afterSearch << cell(r, 1);
        operators()->setCurrentText("Iniciado");
        // Were the search lost on the next title click, eight codes would be listed instead of 3
        // and 8.
        searchFor("c");           // COPO D'AGUA, CUPIM
        dlg.DBGrid1TitleClick(0); // order by CODIGO keeps the search
        for (int r = 0; r < rows(); ++r)
            afterClick << cell(r, 0);
    });
    openWords();
    // CUPIM is the one name without an A. AÇÃO comes after ALCATRA because Ç sorts beyond the
    // ASCII letters.
    EXPECT_EQ(afterSearch, QStringList({"ACAO", "ALCATRA", QString::fromUtf8("AÇÃO"), "COPO D'AGUA",
                                        "D'AVILA", "MAMINHA", "PICANHA"}));
    EXPECT_EQ(afterClick, QStringList({"3", "8"}));
}

TEST_F(PesquisaGlobal7Test, RowIdIsHiddenYetCountsInResultField)
{
    bool hidden = false;
    QStringList entries;
    QString preselected;
    whenShown(&dlg, [&] {
        hidden = grid()->isColumnHidden(0);
        for (int i = 0; i < columns()->count(); ++i)
            entries << columns()->itemText(i);
        preselected = columns()->currentText();
        // The preselected CODIGO column holds numbers, so "cupim" is searched in NOME.
        columns()->setCurrentText("NOME");
        searchFor("cupim");
    });
    // Both 2s count ROWID as the first column: the result field 2 is CODIGO, giving 8 for CUPIM,
    // and the default column 2 is CODIGO as well.
    const QVariant result = dlg.Open("SELECT ROWID AS \"ROWID\", CODIGO, NOME FROM PRODUTO", 2, 2,
                                     3, pgWordSearch, "");
    EXPECT_TRUE(hidden);
    EXPECT_EQ(entries, QStringList({"CODIGO", "NOME"}));
    EXPECT_EQ(preselected, "CODIGO") << "chosen before the ROWID entry left the list";
    EXPECT_EQ(result.toInt(), 8);
}

TEST_F(PesquisaGlobal7Test, OutOfRangeDefaultsLeaveTheListsWithoutSelection)
{
    // Starts at 0, a valid index, so that -1 can come only from the dialog.
    int column = 0, comparison = 0;
    whenShown(&dlg, [&] {
        column = columns()->currentIndex();
        comparison = operators()->currentIndex();
    });
    // Column 7 of two, and a comparison number past the end of its list. The steps leave the
    // window open, and whenShown closes it.
    dlg.Open(kProdutos, 1, 7, 10, pgWordSearch, "");
    EXPECT_EQ(column, -1);
    EXPECT_EQ(comparison, -1);
}

TEST_F(PesquisaGlobal7Test, OrderFieldIsTrimmed)
{
    QString first;
    whenShown(&dlg, [&] { first = cell(0, 1); });
    // By name the first row is ACAO; by code it would be ALCATRA, so the result shows that the
    // order took effect despite the blanks and the tab.
    dlg.Open(kProdutos, 1, 2, 3, pgSingle, "  NOME \t");
    EXPECT_EQ(first, "ACAO");
}

TEST_F(PesquisaGlobal7Test, ARejectedSearchShowsTheErrorAndKeepsTheWindowOpenWithAnEmptyList)
{
    const struct
    {
        const char* why;
        const char* list; // left without a selection
        const char* error; // its start
    } cases[] = {
        {"no comparison: the statement is not valid SQL", "ComboBox2", "ORA-"},
        {"no column: a zero-length name", "ComboBox1", "ORA-01741: illegal zero-length identifier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Both cases share one fixture, so the first case's message must go before the second is
        // counted.
        errors.clear();
        bool open = false, cursorRestored = false;
        int listed = -1;
        whenShown(&dlg, [&] {
            dlg.findChild<QComboBox*>(c.list)->setCurrentIndex(-1);
            search()->setFocus();
            // Selecting all first makes the typed "x" replace whatever the previous case left in
            // the box.
            search()->selectAll();
            QTest::keyClicks(search(), QStringLiteral("x"));
            QTest::keyClick(search(), Qt::Key_Return);
            open = dlg.isVisible();
            listed = rows();
            // A null override cursor means that a wait cursor set for the search, if there was
            // one, was taken back although the statement failed.
            cursorRestored = QApplication::overrideCursor() == nullptr;
            grid()->setFocus();
            QTest::keyClick(grid(), Qt::Key_Return);
        });
        EXPECT_TRUE(openWords().isNull()) << "accepting the empty list gives Null";
        // Stops here when nothing was recorded, since first() needs a non-empty list.
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.first().startsWith(QString::fromUtf8(c.error))) << errors.first().toStdString();
        EXPECT_TRUE(open);
        EXPECT_EQ(listed, 0);
        EXPECT_TRUE(cursorRestored);
    }
}

// What the user reads: every operator whole in the font in use, and a disabled "Localizar"
// that looks disabled (no navy caption).
TEST_F(PesquisaGlobal7Test, OperatorsShowWholeAndADisabledLocalizarIsGrey)
{
    QComboBox* list = operators();
    QStyleOptionComboBox option;
    option.initFrom(list);
    // The edit field is the part left for the text once the style has taken its frame and arrow,
    // so it is narrower than the control.
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    for (int i = 0; i < list->count(); ++i)
        EXPECT_LE(list->fontMetrics().horizontalAdvance(list->itemText(i)), field.width()) << list->itemText(i).toStdString();

    auto* localizar = dlg.findChild<QToolButton*>("B_Localiza");
    // The pixel count below means something only for a disabled button; a new dialog starts with
    // it disabled.
    ASSERT_FALSE(localizar->isEnabled());
    const QImage face = localizar->grab().toImage();
    int navy = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) {
            const QColor c = face.pixelColor(x, y);
            // Adds 1 for each pixel near navy: (0, 0, 128) counts and a grey such as (128, 128,
            // 128) does not. The margins also take in slightly blended edge pixels of the letters.
            navy += c.red() < 20 && c.green() < 20 && c.blue() > 100;
        }
    EXPECT_EQ(navy, 0);
}

// Enter in an open drop-down list (the column or the operator list) picks the entry under the
// keyboard and closes the list only; the dialog stays open for the search.
TEST_F(PesquisaGlobal7Test, EnterInAnOpenListPicksItsEntryOnly)
{
    std::vector<int> picked;
    std::vector<bool> stayedOpen;
    whenShown(&dlg, [&] {
        for (QComboBox* list : {columns(), operators()}) {
            // Starting from entry 0, one Down leads to entry 1 in both lists, hence the expected
            // {1, 1}.
            list->setCurrentIndex(0);
            const bool listClosed = r14::lookup::test::pickNextEntryWithEnter(list);
            picked.push_back(list->currentIndex());
            // Read inside the loop, so an Enter that went through to the dialog and closed it
            // shows up against the list that caused it.
            stayedOpen.push_back(dlg.isVisible() && listClosed);
        }
        dlg.reject();
    });
    EXPECT_TRUE(openWords().isNull());
    EXPECT_EQ(picked, std::vector<int>({1, 1}));
    EXPECT_EQ(stayedOpen, std::vector<bool>({true, true}));
}

TEST_F(PesquisaGlobal7Test, ARejectedStatementRaisesBeforeTheWindowShows)
{
    // No steps are queued because the exception has to come before the modal loop; if the window
    // did show, nothing here would close it.
    EXPECT_ANY_THROW(dlg.Open("SELECT * FROM NAO_EXISTE", 1, 1, 1, pgSingle, ""));
    // The statement itself is valid, but it has two columns, so result field 3 is one past the
    // last.
    EXPECT_THROW(dlg.Open(kProdutos, 3, 1, 1, pgSingle, ""), std::out_of_range);
    EXPECT_FALSE(dlg.isVisible());
}

} // namespace

namespace {

// What a clerk sees of a tool bar: its background, and each caption's colour and weight.
struct ToolBarLook
{
    QColor background;
    QColor caption;
    bool bold;
    bool operator==(const ToolBarLook&) const = default;
};

// Takes the background from one pixel at the right edge, halfway down: for a bar of 400 by 30 that
// is (399, 15). This relies on no button reaching that edge. Colour and weight come from the first
// tool button found, which stands for the others.
ToolBarLook lookOf(QWidget* bar)
{
    auto* button = bar->findChild<QToolButton*>();
    // The empty look has invalid colours and no bold, so a bar without buttons fails the
    // comparison instead of crashing.
    if (!button)
        return {};
    const QImage shot = bar->grab().toImage();
    return {shot.pixelColor(shot.width() - 1, shot.height() / 2), button->palette().color(QPalette::ButtonText),
            button->font().bold()};
}

// The report window, the lookup dialogs and the preview show their commands alike.
TEST_F(PesquisaGlobal7Test, ToolBarsOfTheReportWindowTheLookupsAndThePreviewShareOneLook)
{
    r14::forms::TCF_Print_Form7 form;
    r14::forms::TCF_Preview7 preview;
    TF_PesquisaGlobal7Report multiple{db->connection()};
    QWidget* bars[] = {form.findChild<QWidget*>(QStringLiteral("ToolBar1")),
                       dlg.findChild<QWidget*>(QStringLiteral("Panel_ToolBar")),
                       multiple.findChild<QWidget*>(QStringLiteral("Panel_ToolBar")),
                       preview.findChild<QWidget*>(QStringLiteral("ToolBar1"))};
    const ToolBarLook expected{Qt::white, QColor(0, 0, 128), true};
    for (QWidget* bar : bars) {
        ASSERT_NE(bar, nullptr);
        // Showing the window first gives the bar its final size and style before it is grabbed.
        bar->window()->show();
        const ToolBarLook look = lookOf(bar);
        // The parts are compared one by one so that a failure tells which of them differs, and in
        // which window class.
        EXPECT_EQ(look.background, expected.background) << qPrintable(bar->window()->metaObject()->className());
        EXPECT_EQ(look.caption, expected.caption) << qPrintable(bar->window()->metaObject()->className());
        EXPECT_TRUE(look.bold) << qPrintable(bar->window()->metaObject()->className());
        bar->window()->hide();
    }
}

} // namespace
