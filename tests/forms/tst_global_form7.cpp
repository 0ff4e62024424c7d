/*
 * Checks two sides of TCF_Global_Form7: how its window treats keys, and how its static functions
 * set flags on dataset fields. The key tests share a shown form with two edits and a grid, send
 * keys to a focused control and look at where the focus or the current cell ends up. The flag
 * tests open a one-row dataset over an empty SQLite file, call a flag function and compare
 * provider flags and required state afterwards.
 */
#include "form_test_support.h"

#include "forms/global_form7.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>

using r14::forms::TCF_Global_Form7;

namespace {

class GlobalFormTest : public ::testing::Test
{
protected:
    // The controls are added in the order edits[0], edits[1], grid, which is also the order the
    // focus moves through them. The form must be active before a test starts, since focus and key
    // handling depend on it.
    void SetUp() override
    {
        auto* layout = form.ClientArea()->layout();
        for (auto*& edit : edits) {
            edit = new QLineEdit;
            layout->addWidget(edit);
        }
        grid = new QTableView;
        model.setRowCount(2);
        model.setColumnCount(3);
        grid->setModel(&model);
        layout->addWidget(grid);
        ASSERT_TRUE(r14::test::showActive(form));
    }

    TCF_Global_Form7 form;
    QLineEdit* edits[2] = {};
    QTableView* grid = nullptr;
    QStandardItemModel model;
};

TEST_F(GlobalFormTest, EnterMovesToTheNextControlWithoutReachingTheEdit)
{
    edits[0]->setFocus();
    QSignalSpy returned(edits[0], &QLineEdit::returnPressed);
    QTest::keyClick(edits[0], Qt::Key_Return);
    EXPECT_TRUE(edits[1]->hasFocus());
    EXPECT_EQ(returned.count(), 0);
}

TEST_F(GlobalFormTest, EnterOnTheLastControlWrapsToTheFirstAsTabDoes)
{
    // Taking the focus away from the grid leaves edits[1] as the last control in the chain.
    grid->setFocusPolicy(Qt::NoFocus);
    edits[1]->setFocus();
    QTest::keyClick(edits[1], Qt::Key_Tab);
    QWidget* afterTab = QApplication::focusWidget();

    edits[1]->setFocus();
    QTest::keyClick(edits[1], Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), afterTab);
    EXPECT_EQ(afterTab, edits[0]);
}

TEST_F(GlobalFormTest, EnterInAGridMovesTheColumnWrappingAndReachesTheGrid)
{
    grid->setFocus();
    grid->setCurrentIndex(model.index(1, 1));
    // Enter must move the cell and still arrive at the grid: two presses give two activated
    // signals.
    QSignalSpy activated(grid, &QAbstractItemView::activated);

    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), model.index(1, 2));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), model.index(1, 0)); // same row, first column
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(activated.count(), 2);

    // From column 0 the next column, 1, is hidden, so Enter lands on column 2.
    grid->setColumnHidden(1, true);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), model.index(1, 2));
}

TEST_F(GlobalFormTest, OtherKeysAndEscapeAreLeftAlone)
{
    edits[0]->setFocus();
    QTest::keyClicks(edits[0], QStringLiteral("ab"));
    QTest::keyClick(edits[0], Qt::Key_Escape);
    EXPECT_EQ(edits[0]->text(), QStringLiteral("ab"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("<Inserir um Título>"));
}

} // namespace

namespace {

using namespace r14::db;

// A dataset with the fields CODIGO, DESCRICAO and GRUPO.
class FlagTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile file(dir.file(QStringLiteral("f.db"))); // an empty file is an empty database
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        connection.setDriverId(QStringLiteral("SQLite"));
        connection.params().setValue(QStringLiteral("Database"), file.fileName());
        connection.open();
        Query query(connection);
        query.setText(QStringLiteral("SELECT 1 AS CODIGO, 'a' AS DESCRICAO, 2 AS GRUPO"));
        dataset.open(query);
        // Required is set on every field so that a test can see SetFlagField clear it.
        for (int i = 0; i < dataset.fieldCount(); ++i)
            dataset.field(i).setRequired(true);
        // GRUPO starts with pfHidden as well, which shows whether a call replaces the flags or
        // removes just one of them.
        dataset.fieldByName(QStringLiteral("GRUPO")).setProviderFlags(pfInUpdate | pfInWhere | pfHidden);
    }

    ProviderFlags flags(const char* name) { return dataset.fieldByName(QString::fromUtf8(name)).providerFlags(); }
    bool required(const char* name) { return dataset.fieldByName(QString::fromUtf8(name)).required(); }

    r14::test::TempDir dir;
    Connection connection;
    MemDataset dataset;
    const ProviderFlags initial = ProviderFlags(pfInUpdate) | pfInWhere;
    const ProviderFlags key = ProviderFlags(pfInUpdate) | pfInWhere | pfInKey;
};

TEST_F(FlagTest, SetFlagKeyGivesKeyFlagsToNamedFieldsAndTakesInWhereFromOthers)
{
    // GRUPO ends without pfHidden, so named fields have their flags replaced; DESCRICAO, not
    // named, just loses pfInWhere.
    TCF_Global_Form7::SetFlagKey(dataset, {QStringLiteral("CODIGO"), QStringLiteral("GRUPO")});
    EXPECT_EQ(flags("CODIGO"), key);
    EXPECT_EQ(flags("GRUPO"), key);
    EXPECT_EQ(flags("DESCRICAO"), ProviderFlags(pfInUpdate));
}

TEST_F(FlagTest, SetFlagKeyComparesNamesExactly)
{
    // The lower-case name matches no field and raises no error, so CODIGO counts as not named too:
    // pfInWhere goes, while pfHidden stays on GRUPO.
    TCF_Global_Form7::SetFlagKey(dataset, {QStringLiteral("codigo")});
    EXPECT_EQ(flags("CODIGO"), ProviderFlags(pfInUpdate));
    EXPECT_EQ(flags("GRUPO"), ProviderFlags(pfInUpdate) | pfHidden);
}

TEST_F(FlagTest, NoNamesChangeNothing)
{
    TCF_Global_Form7::SetFlagKey(dataset, {});
    TCF_Global_Form7::SetFlagField(dataset, {}, pfHidden);
    EXPECT_EQ(flags("CODIGO"), initial);
    EXPECT_EQ(flags("GRUPO"), ProviderFlags(pfInUpdate) | pfInWhere | pfHidden);
    EXPECT_TRUE(required("CODIGO"));
}

TEST_F(FlagTest, SetFlagFieldSetsExactlyTheFlagsAndStopsAtAnUnknownName)
{
    // Names are handled in list order and nothing is rolled back: GRUPO is already changed when
    // NADA throws, and CODIGO is not reached.
    EXPECT_THROW(TCF_Global_Form7::SetFlagField(
                     dataset, {QStringLiteral("GRUPO"), QStringLiteral("NADA"), QStringLiteral("CODIGO")},
                     pfInWhere),
                 DbError);
    EXPECT_EQ(flags("GRUPO"), ProviderFlags(pfInWhere));
    EXPECT_FALSE(required("GRUPO"));
    EXPECT_EQ(flags("CODIGO"), initial) << "fields after the unknown name are untouched";
    EXPECT_TRUE(required("CODIGO"));
}

} // namespace
