// The report window driven as a user drives it, opened through the library's export on a
// small embedded host database.

#include "modal_driver.h"
#include "pdf_pages.h"
#include "shipping_fixture.h"
#include "support/build_machine_tool.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"
#include "support/xlsx_reader.h"

#include "forms/error_display.h"
#include "forms/preview7.h"
#include "host/exibir_relatorio.h"
#include "host/library.h"
#include "host/window_factories.h"
#include "lookup/tf_pesquisaglobal7report.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/report/element.h"
#include "platform/report/report.h"
#include "platform/report/report_viewer.h"
#include "platform/widgets/beep.h"
#include "platform/widgets/typed_date_edit.h"
#include "reports/shipping_quarters/currency_edit.h"
#include "reports/shipping_quarters/export/pdf_file_name.h"
#include "reports/shipping_quarters/export/xlsx_save_command.h"
#include "reports/shipping_quarters/filter_captions.h"
#include "reports/shipping_quarters/shipping_quarters_run.h"
#include "reports/shipping_quarters/tf_rmapeamento_expedicao_quatos_v6.h"
#include "session/global_library.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

#include <sqlite3.h>

using r14::host::Library;
using r14::shipping::ShippingQuartersData;
using r14::shipping::TF_RMapeamentoExpedicaoQuatosV6;
using namespace r14::test;

namespace {

// Chooses `path` in a save dialog as a clerk would, typing its name, and accepts. The dialog
// applies a selection of another folder's file only once it has listed that folder, on its own
// thread: accepted at once, it would save under the name it was opened with.
void chooseFile(QFileDialog* dialog, const QString& path)
{
    dialog->selectFile(path);
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(QFileInfo(path).fileName());
    static_cast<QDialog*>(dialog)->accept(); // QFileDialog's own takes the typed name
}

// What one message box showed, copied out while the box was open, because press() closes it before
// the test gets to look.
struct Shown
{
    QMessageBox::Icon icon;
    QString text;
};

class ShippingFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // What one test's window remembers (its choices, the print set-up) is not the next one's.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        qputenv("R14_DRIVER", "sqlite");
        qputenv("R14_ROLE_PASSWORD", "R14TESTROLEPASSWORD");
        fixture = std::make_unique<ShippingFixture>();
        const QString path = fixture->connection().params().value(QStringLiteral("Database"));
        fixture->connection().close();
        Library::load();
        Library::DBSyncXE(QStringLiteral("SERVER NAME=%1\nUSER NAME=DEMO\nPASSWORD=demo\nDEFAULT COMPANY=1\n")
                              .arg(path)
                              .toLocal8Bit()
                              .constData());
    }

    void TearDown() override
    {
        // The order matters: the library ends its session and is unloaded first, and the fixture
        // goes last, so that nothing in the library still holds the database when the fixture is
        // destroyed.
        Library::LibExit();
        Library::unload();
        fixture.reset();
    }

    // A modeless window through the export, shown and holding the focus.
    TF_RMapeamentoExpedicaoQuatosV6* openWindow()
    {
        // With false the export shows the window modelessly and returns at once. The window is
        // then picked up from the host's global pointer, which holds the one opened last.
        Library::Ex_F_RMapeamentoExpedicaoQuatosV6(false);
        auto* form = qobject_cast<TF_RMapeamentoExpedicaoQuatosV6*>(
            r14::host::F_RMapeamentoExpedicaoQuatosV6.data());
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns one. The null goes back to the caller, and each test asserts on it
        // before using the form.
        EXPECT_NE(form, nullptr);
        if (form) {
            form->activateWindow();
            // Focus changes reach the fields only in the active window, and
            // QApplication::focusWidget() is null without one, so tests that type or tab depend on
            // this wait.
            EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        }
        return form;
    }

    // Presses a tool-bar button while every message box is recorded and closed.
    std::vector<Shown> press(QAbstractButton* button)
    {
        // Boxes are kept in the order they came up. An empty result means that no message box
        // appeared, not that nothing opened: other dialogs are closed without being recorded.
        std::vector<Shown> shown;
        // The driver works for as long as it is in scope, which covers the click below. It writes
        // to the vector by reference, so the vector has to be declared before it.
        ModalDriver driver([&shown](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                // Icon and text are read before accept(), which lets the code that opened the box
                // go on and dispose of it.
                shown.push_back({box->icon(), box->text()});
                box->accept();
            } else {
                modal->close();
            }
        });
        // The click runs its command synchronously, so every box belonging to it has been answered
        // on return. Unlike a mouse press, click() does not itself move the focus to the button.
        button->click();
        return shown;
    }

    // A piece every filter of the window lets through once both date filters are off.
    void addPieces(int count)
    {
        // Sequences count from 1 and orders alternate between 1 and 2: three pieces get orders 1,
        // 2 and 1. Everything else keeps the defaults of Piece.
        for (int i = 0; i < count; ++i) {
            Piece p;
            p.sequence = i + 1;
            p.order = 1 + i % 2;
            fixture->addPiece(p);
        }
    }

    // `count` pieces and a run without a window over all of them, its rows opened.
    void runOverPieces(r14::shipping::ShippingQuartersRun& run, int count)
    {
        fixture->exec(QStringLiteral("BEGIN")); // one commit for the lot: quicker by far
        addPieces(count);
        fixture->exec(QStringLiteral("COMMIT"));
        run.open();
        r14::shipping::ShippingQuartersFilter filter;
        filter.productionLine = kLine;
        filter.slaughterDateFilter = false;
        filter.loadingDateFilter = false;
        r14::shipping::describeCodes(filter);
        ASSERT_EQ(run.execute(filter), r14::shipping::RunOutcome::Opened);
    }

    // The dates the window opens with leave the fixture's pieces out, as the first test shows, so
    // a test that wants rows calls this before the run.
    static void datesOff(TF_RMapeamentoExpedicaoQuatosV6& form)
    {
        form.cbFiltrarDataAbate()->setChecked(false);
        form.cbFiltrarDataCarregamento()->setChecked(false);
    }

    r14::test::TempDir settingsDir;
    // Made anew in SetUp. Tests go on adding pieces through it after the library has logged on,
    // and the window's queries see them because both use the same database.
    std::unique_ptr<ShippingFixture> fixture;
};

TEST_F(ShippingFormTest, ShownWithDefaultsAndRunAtOnceFindsNoData)
{
    addPieces(2);
    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("R14 - Mapeamento Expedição Quartos"));
    EXPECT_EQ(form->productionLine(), double(kLine));
    EXPECT_EQ(form->edtFamilia()->text(), QStringLiteral("0"));
    EXPECT_EQ(form->lblFamilia()->text(), QStringLiteral("<Todas>"));
    EXPECT_EQ(form->lblRomaneio_ini()->text(), QStringLiteral("<Nenhum>"));
    EXPECT_EQ(form->lblDescricaoPedido()->text(), QStringLiteral("<Todos>"));
    EXPECT_EQ(form->cxDateEditDataAbate()->date(), QDate::currentDate());
    EXPECT_EQ(form->cxDtCarregamentoInicial()->dateTime(), form->cxDtCarregamentoFinal()->dateTime());

    const auto shown = press(form->B_Visualiza());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, QMessageBox::Information);
    EXPECT_EQ(shown[0].text, QStringLiteral("Não foi encontrado dados para a impressão do relatório!"));
    EXPECT_FALSE(form->lastRunCompleted());
}

TEST_F(ShippingFormTest, UntickingTheLoadingFilterGreysTheEditsAndHidesTheRegion)
{
    addPieces(1);
    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    // The slaughter filter is switched off so that the run at the end depends on the loading
    // filter alone.
    form->cbFiltrarDataAbate()->setChecked(false);
    // The box starts ticked. This click unticks it, the second ticks it to check the way back, and
    // the third leaves it unticked for the run.
    QTest::mouseClick(form->cbFiltrarDataCarregamento(), Qt::LeftButton);

    // A disabled edit takes the button colour as its background, and an enabled one goes back to
    // white.
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    for (QWidget* edit : {static_cast<QWidget*>(form->cxDtCarregamentoInicial()),
                          static_cast<QWidget*>(form->cxDtCarregamentoFinal())}) {
        EXPECT_FALSE(edit->isEnabled());
        EXPECT_EQ(edit->palette().color(QPalette::Base), buttonFace);
    }
    QTest::mouseClick(form->cbFiltrarDataCarregamento(), Qt::LeftButton);
    EXPECT_TRUE(form->cxDtCarregamentoFinal()->isEnabled());
    EXPECT_EQ(form->cxDtCarregamentoFinal()->palette().color(QPalette::Base), QColor(Qt::white));
    QTest::mouseClick(form->cbFiltrarDataCarregamento(), Qt::LeftButton);

    // Both values start out wrong on purpose: if the output handler were never called, the checks
    // at the end would fail.
    bool loadingRegionShown = true;
    int rows = 0;
    // The handler gets the finished report in place of the usual output. It copies what the test
    // needs, so nothing is read from the report after the run.
    form->setOutputHandler([&](r14::report::Report& report, ShippingQuartersData& data) {
        loadingRegionShown = report.findElement(QStringLiteral("ppRegionDataCarregamento"))->isVisible();
        rows = data.cds_Relatorio().recordCount();
    });
    EXPECT_TRUE(press(form->B_Visualiza()).empty());
    EXPECT_TRUE(form->lastRunCompleted());
    EXPECT_EQ(rows, 1);
    EXPECT_FALSE(loadingRegionShown);
}

TEST_F(ShippingFormTest, SlaughterDatesMustNotRunBackwards)
{
    struct Case
    {
        const char* name;
        int finalOffsetDays;
        bool refused;
    };
    const Case cases[] = {
        {"equal dates are accepted", 0, false},
        {"initial one day after final is refused", -1, true},
    };
    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        form->cbFiltrarDataCarregamento()->setChecked(false);
        form->cxDateEditDataAbate()->setDate(QDate(2026, 12, 1));
        form->cxDateEditDataAbateFinal()->setDate(QDate(2026, 12, 1).addDays(test.finalOffsetDays));
        form->data().cds_Relatorio().close();

        const auto shown = press(form->B_Visualiza());
        ASSERT_EQ(shown.size(), 1u);
        if (test.refused) {
            EXPECT_EQ(shown[0].icon, QMessageBox::NoIcon);
            EXPECT_EQ(shown[0].text, TF_RMapeamentoExpedicaoQuatosV6::kSlaughterDatesBackwards);
            EXPECT_FALSE(form->data().cds_Relatorio().isOpen());
            EXPECT_EQ(form->focusWidget(), form->cxDateEditDataAbate());
        } else {
            EXPECT_EQ(shown[0].text, ShippingQuartersData::noDataMessage());
        }
    }
}

TEST_F(ShippingFormTest, FamilyZeroShowsAllWithoutALookup)
{
    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    // A text the form would not write itself, so the final check passes only if leaving the field
    // really sets the label.
    form->lblFamilia()->setText(QStringLiteral("stale"));
    // With the connection closed any lookup would fail.
    r14::session::globalLibrary().DBXConnection().close();
    // The value is set and the exit handler called directly. No focus change is involved, so the
    // test sees this handler alone.
    form->edtFamilia()->SetValue(0);
    form->edtFamiliaExit(form->edtFamilia());
    EXPECT_EQ(form->lblFamilia()->text(), QStringLiteral("<Todas>"));
}

TEST_F(ShippingFormTest, UnknownFamilyStopsTheCommandThatLeftTheField)
{
    addPieces(1);
    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    datesOff(*form);
    form->edtFamilia()->setFocus();
    // With the old text selected, the typed digits replace the 0 instead of being added to it.
    form->edtFamilia()->selectAll();
    QTest::keyClicks(form->edtFamilia(), QStringLiteral("999"));

    const auto shown = press(form->B_Visualiza());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
    EXPECT_EQ(shown[0].text, QStringLiteral("Família de Rendimento não encontrada no Sistema!"));
    // A refused code is put back to 0, which stands for all families, and the label follows. The
    // command is dropped all the same: the run is not completed and the data set stays closed.
    EXPECT_EQ(form->edtFamilia()->text(), QStringLiteral("0"));
    EXPECT_EQ(form->lblFamilia()->text(), QStringLiteral("<Todas>"));
    EXPECT_FALSE(form->lastRunCompleted());
    EXPECT_FALSE(form->data().cds_Relatorio().isOpen());

    // The refusal belonged to that press only: the next one runs.
    QTest::qWait(0);
    // The family is 0 again by now, so the second press finds the one piece and reaches the output
    // handler without any message.
    bool ran = false;
    form->setOutputHandler([&](r14::report::Report&, ShippingQuartersData&) { ran = true; });
    EXPECT_TRUE(press(form->B_Visualiza()).empty());
    EXPECT_TRUE(ran);
}

// Enter moves on like Tab in this form; either way a refused family keeps the focus, and a
// lookup button pressed with the refused code in the field opens nothing.
TEST_F(ShippingFormTest, RefusedFamilyKeepsTheFocusAndBlocksTheLookups)
{
    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    // Holds message texts and the class names of other dialogs in the order they appeared. A
    // lookup that opened after the warning would be a second entry and fail the comparison with
    // the single warning.
    std::vector<QString> opened;
    ModalDriver driver([&opened](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            opened.push_back(box->text());
            box->accept();
        } else {
            opened.push_back(QString::fromLatin1(modal->metaObject()->className()));
            modal->close();
        }
    });
    const QString warning = QStringLiteral("Família de Rendimento não encontrada no Sistema!");
    // A message box takes the activation while it is up; the form gets it back after.
    auto focusAfterMessages = [&] {
        // Activation comes first because QApplication::focusWidget() is null while none of the
        // application's windows is active, and the comparison with the family field would then
        // fail.
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        return QApplication::focusWidget();
    };
    auto typeRefusedFamily = [&] {
        focusAfterMessages();
        form->edtFamilia()->setFocus();
        form->edtFamilia()->selectAll();
        QTest::keyClicks(form->edtFamilia(), QStringLiteral("999"));
        // Cleared last, so that only what the following key or click brings up is counted, not
        // something caused by moving the focus here.
        opened.clear();
    };
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
        SCOPED_TRACE(int(key));
        typeRefusedFamily();
        // The key goes to whichever widget has the focus, as it would from a keyboard. The warning
        // has been shown and answered when keyClick() returns.
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(opened, std::vector<QString>{warning});
        EXPECT_EQ(focusAfterMessages(), form->edtFamilia());
        EXPECT_EQ(form->edtFamilia()->text(), QStringLiteral("0"));
    }
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(form->btnHabiitacao()),
                                    static_cast<QAbstractButton*>(form->SpeedButton1()),
                                    static_cast<QAbstractButton*>(form->spbBuscaPedidos())}) {
        SCOPED_TRACE(button->objectName().toStdString());
        typeRefusedFamily();
        // A real mouse click this time, not click(), so the button gets the same press and release
        // as from a user while the refused code is still in the field.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(opened, std::vector<QString>{warning});
        EXPECT_EQ(focusAfterMessages(), form->edtFamilia());
        // Lets queued events run before the next round, so that one refusal is over before another
        // is provoked.
        QTest::qWait(0);
    }
    // With a family the lookups open again.
    focusAfterMessages();
    opened.clear();
    // The field now holds 0, the value the refusal put back, so nothing stands in the way and the
    // first thing to open is the lookup itself.
    QTest::mouseClick(form->spbBuscaPedidos(), Qt::LeftButton);
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("r14::lookup::TF_PesquisaGlobal7Report")});
}

// A clerk types dates as written on paper: a separator lands on the mask's separator, and
// Tab leaves the field in one press.
TEST_F(ShippingFormTest, DatesTypedAsWrittenGiveWhatTheySay)
{
    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    struct Case
    {
        // The keys as typed, day first: "2/3/2026" is 2 March. There the separator ends a
        // one-digit section, while "25112026" has none and relies on full sections moving on by
        // themselves.
        const char* typed;
        QDate expected;
    };
    const Case cases[] = {
        {"25/11/2026", QDate(2026, 11, 25)},
        {"25112026", QDate(2026, 11, 25)},
        {"2/3/2026", QDate(2026, 3, 2)},
        {"02/03/2027", QDate(2027, 3, 2)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.typed);
        // The date is entered by Tab from the family field each time, because how an edit gets the
        // focus decides which section is selected when typing starts.
        form->edtFamilia()->setFocus();
        QTest::keyClick(form->edtFamilia(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), form->cxDateEditDataAbate());
        QTest::keyClicks(form->cxDateEditDataAbate(), QString::fromLatin1(test.typed));
        QTest::keyClick(form->cxDateEditDataAbate(), Qt::Key_Tab);
        EXPECT_EQ(form->cxDateEditDataAbate()->date(), test.expected);
        // A plain QDateEdit uses Tab to step through day, month and year. Here one Tab has to
        // commit the date and go on to the next field.
        EXPECT_EQ(QApplication::focusWidget(), form->cxDateEditDataAbateFinal());
        // The text is checked as well as the value: a date typed as "2/3/2026" has to show padded,
        // as 02/03/2026.
        EXPECT_EQ(form->cxDateEditDataAbate()->text(), test.expected.toString(QStringLiteral("dd/MM/yyyy")));
    }

    form->cbFiltrarDataAbate()->setFocus();
    QTest::keyClick(form->cbFiltrarDataAbate(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->cxDtCarregamentoInicial());
    QTest::keyClicks(form->cxDtCarregamentoInicial(), QStringLiteral("25/11/2026 08:30:00"));
    QTest::keyClick(form->cxDtCarregamentoInicial(), Qt::Key_Tab);
    EXPECT_EQ(form->cxDtCarregamentoInicial()->dateTime(), QDateTime(QDate(2026, 11, 25), QTime(8, 30)));
    EXPECT_EQ(QApplication::focusWidget(), form->cxDtCarregamentoFinal());
    // Leaving backwards takes a single key too, instead of stepping back through the sections of
    // date and time.
    QTest::keyClick(form->cxDtCarregamentoFinal(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), form->cxDtCarregamentoInicial());

    // The arrow keys still reach a section: the month of the final slaughter date.
    form->cxDateEditDataAbateFinal()->setDate(QDate(2026, 11, 25));
    // The focus reason is given so that the field starts out as if entered by Tab. From there
    // three Rights lead to the month, and Up raises it from 11 to 12 while day and year stay.
    form->cxDateEditDataAbateFinal()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->cxDateEditDataAbateFinal(), Qt::Key_Right);
    QTest::keyClick(form->cxDateEditDataAbateFinal(), Qt::Key_Right);
    QTest::keyClick(form->cxDateEditDataAbateFinal(), Qt::Key_Right);
    QTest::keyClick(form->cxDateEditDataAbateFinal(), Qt::Key_Up);
    EXPECT_EQ(form->cxDateEditDataAbateFinal()->date(), QDate(2026, 12, 25));
}

// A masked field takes what a clerk types over what it held, and refuses where it was typed a
// date or a time that does not exist: the field keeps the text and the focus, and shows it.
TEST_F(ShippingFormTest, DateFieldsTakeTheDigitsTypedAndRefuseImpossibleDates)
{
    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    r14::widgets::DateEdit* abate = form->cxDateEditDataAbate();
    r14::widgets::DateTimeEdit* carregamento = form->cxDtCarregamentoInicial();
    struct Case
    {
        const char* name;
        r14::widgets::MaskedDateEdit* edit;
        const char* typed;
        QDateTime expected; // invalid: refused
        const char* shown;  // the text the field keeps
    };
    const QDateTime before(QDate(2027, 1, 4), QTime(10, 20, 30));
    const Case cases[] = {
        {"a two-digit year is this century", abate, "251126", QDateTime(QDate(2026, 11, 25), QTime(0, 0)),
         "25/11/2026"},
        {"a leap day of a leap year", abate, "29022028", QDateTime(QDate(2028, 2, 29), QTime(0, 0)), "29/02/2028"},
        {"31 February is refused", abate, "31022026", {}, "31/02/2026"},
        {"29 February of a common year is refused", abate, "29/02/2027", {}, "29/02/2027"},
        {"a day and month of 99 are refused", abate, "99999999", {}, "99/99/9999"},
        {"a year of one digit is refused", abate, "25/11/2", {}, "25/11/2___"},
        {"a time without seconds has none", carregamento, "25/11/2026 8:30",
         QDateTime(QDate(2026, 11, 25), QTime(8, 30)), "25/11/2026 08:30:00"},
        {"a date alone keeps the time of day", carregamento, "25/11/26",
         QDateTime(QDate(2026, 11, 25), QTime(10, 20, 30)), "25/11/2026 10:20:30"},
        {"25:61 is refused", carregamento, "25/11/2026 25:61:00", {}, "25/11/2026 25:61:00"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        form->cxDateEditDataAbate()->setDate(before.date());
        form->cxDtCarregamentoInicial()->setDateTime(before);
        int beeps = 0;
        r14::widgets::ScopedBeepHandler countBeeps([&beeps] { ++beeps; });
        test.edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(test.edit, QString::fromLatin1(test.typed));
        QTest::keyClick(test.edit, Qt::Key_Tab);
        EXPECT_EQ(test.edit->displayText(), QString::fromLatin1(test.shown));
        if (test.expected.isValid()) {
            EXPECT_NE(QApplication::focusWidget(), test.edit);
            EXPECT_FALSE(test.edit->isRefused());
            const QDateTime got = test.edit == abate ? QDateTime(abate->date(), QTime(0, 0)) : carregamento->dateTime();
            EXPECT_EQ(got, test.expected);
        } else {
            EXPECT_EQ(QApplication::focusWidget(), test.edit);
            EXPECT_TRUE(test.edit->isRefused());
            EXPECT_EQ(test.edit->palette().color(QPalette::Text), QColor(200, 0, 0));
            EXPECT_EQ(beeps, 1);
            // Enter does not get past it either, and the value is still the one before.
            QTest::keyClick(test.edit, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), test.edit);
            EXPECT_EQ(abate->date(), before.date());
            EXPECT_EQ(carregamento->dateTime(), before);
        }
        // Mended, the field lets the focus go.
        test.edit->selectAll();
        QTest::keyClicks(test.edit, QStringLiteral("01122026"));
        QTest::keyClick(test.edit, Qt::Key_Tab);
        EXPECT_FALSE(test.edit->isRefused());
        EXPECT_NE(QApplication::focusWidget(), test.edit);
        EXPECT_EQ(test.edit->palette().color(QPalette::Text), QApplication::palette().color(QPalette::Text));
    }
}

// A refused date stops the report command in its field: nothing runs on the date held before.
TEST_F(ShippingFormTest, ARefusedDateStopsTheCommand)
{
    addPieces(1);
    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    form->cbFiltrarDataCarregamento()->setChecked(false);
    bool ran = false;
    form->setOutputHandler([&](r14::report::Report&, ShippingQuartersData&) { ran = true; });
    form->cxDateEditDataAbateFinal()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form->cxDateEditDataAbateFinal(), QStringLiteral("31022026"));
    EXPECT_TRUE(press(form->B_Visualiza()).empty());
    EXPECT_FALSE(ran);
    EXPECT_EQ(QApplication::focusWidget(), form->cxDateEditDataAbateFinal());
}

// The caret goes where the clerk clicks, and digits typed there replace what the field holds;
// the same once the message about reversed slaughter dates has put the focus in the field.
TEST_F(ShippingFormTest, DigitsTypedWhereClickedReplaceTheDate)
{
    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    r14::widgets::DateEdit* inicial = form->cxDateEditDataAbate();
    // Clicks on the character at `position` of the field's text.
    auto clickAt = [](QLineEdit* edit, int position) {
        const int y = edit->height() / 2;
        int x = 0;
        while (x < edit->width() && edit->cursorPositionAt(QPoint(x, y)) < position)
            ++x;
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x + 1, y));
    };
    form->cbFiltrarDataCarregamento()->setChecked(false);
    inicial->setDate(QDate(2026, 12, 2));
    form->cxDateEditDataAbateFinal()->setDate(QDate(2026, 12, 1));

    const auto shown = press(form->B_Visualiza());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, TF_RMapeamentoExpedicaoQuatosV6::kSlaughterDatesBackwards);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    ASSERT_EQ(QApplication::focusWidget(), inicial);
    QTest::keyClicks(inicial, QStringLiteral("25"));
    QTest::keyClick(inicial, Qt::Key_Tab);
    EXPECT_EQ(inicial->date(), QDate(2026, 12, 25));

    // Into the year of a field that did not have the focus, then into the month of the same.
    clickAt(inicial, 6);
    ASSERT_EQ(QApplication::focusWidget(), inicial);
    QTest::keyClicks(inicial, QStringLiteral("2027"));
    clickAt(inicial, 3);
    QTest::keyClicks(inicial, QStringLiteral("01"));
    QTest::keyClick(inicial, Qt::Key_Tab);
    EXPECT_EQ(inicial->date(), QDate(2027, 1, 25));
    EXPECT_EQ(inicial->text(), QStringLiteral("25/01/2027"));
}

// The report window opens centred on the screen, or on the host's window when the host has
// one active; a lookup opens centred on the report window.
TEST_F(ShippingFormTest, WindowsOpenCentredOnTheWindowTheyOpenOver)
{
    auto centreOf = [](const QWidget* window) { return window->frameGeometry().center(); };
    auto near = [](const QPoint& a, const QPoint& b) { return (a - b).manhattanLength() <= 4; };

    TF_RMapeamentoExpedicaoQuatosV6* alone = openWindow();
    ASSERT_NE(alone, nullptr);
    const QRect screen = alone->screen()->availableGeometry();
    EXPECT_TRUE(near(centreOf(alone), screen.center())) << centreOf(alone).x() << "," << centreOf(alone).y();
    alone->close();

    QWidget host;
    host.setGeometry(screen.left() + 20, screen.top() + 30, screen.width() * 3 / 4, screen.height() * 3 / 4);
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    ASSERT_FALSE(near(centreOf(&host), screen.center()));
    TF_RMapeamentoExpedicaoQuatosV6* overHost = openWindow();
    ASSERT_NE(overHost, nullptr);
    EXPECT_TRUE(near(centreOf(overHost), centreOf(&host))) << centreOf(overHost).x() << "," << centreOf(overHost).y();

    overHost->move(screen.topLeft());
    std::optional<QPoint> lookupCentre;
    ModalDriver driver([&](QWidget* modal) {
        lookupCentre = centreOf(modal);
        modal->close();
    });
    QTest::mouseClick(overHost->btnHabiitacao(), Qt::LeftButton);
    ASSERT_TRUE(lookupCentre);
    EXPECT_TRUE(near(*lookupCentre, centreOf(overHost))) << lookupCentre->x() << "," << lookupCentre->y();
}

// Picks `item` from the menu of a tool-bar button as a clerk does: a click opens the menu, a
// click on the item picks it.
void pickFromMenu(QToolButton* button, QAction* item)
{
    QTimer clicker;
    clicker.setInterval(20);
    QObject::connect(&clicker, &QTimer::timeout, [&clicker, item] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            clicker.stop();
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        }
    });
    clicker.start();
    QTest::mouseClick(button, Qt::LeftButton);
}

// The window opens with the defaults until the user asks it to remember; then it reopens with
// that user's last line, date modes, order and boxes (never the dates), until "Restaurar
// padrões" puts the defaults back.
TEST_F(ShippingFormTest, RememberedChoicesReopenUntilTheDefaultsAreRestored)
{
    auto changeEverything = [](TF_RMapeamentoExpedicaoQuatosV6& form) {
        form.DBLookupComboBoxLinha()->setCurrentIndex(form.DBLookupComboBoxLinha()->count() - 1);
        QTest::mouseClick(form.cbFiltrarDataCarregamento(), Qt::LeftButton);
        QTest::mouseClick(form.RdGOrdenacao()->findChild<QRadioButton*>(QStringLiteral("rbOrdenacaoHorario")),
                          Qt::LeftButton);
        for (QCheckBox* box : {form.ckbExibirCamara(), form.CkB_ExibirLegenda()})
            QTest::mouseClick(box, Qt::LeftButton);
        form.cxDateEditDataAbate()->setDate(QDate(2020, 1, 1));
    };
    auto isDefault = [](TF_RMapeamentoExpedicaoQuatosV6& form) {
        return form.DBLookupComboBoxLinha()->currentIndex() == 0 && form.cbFiltrarDataCarregamento()->isChecked()
            && form.cxDtCarregamentoInicial()->isEnabled() && form.ordering() == 0
            && form.ckbExibirCamara()->isChecked() && form.CkB_ExibirLegenda()->isChecked()
            && form.cxDateEditDataAbate()->date() == QDate::currentDate();
    };
    auto reopen = [this](TF_RMapeamentoExpedicaoQuatosV6*& form) {
        QTest::mouseClick(form->B_Sair(), Qt::LeftButton);
        form = openWindow();
    };

    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    ASSERT_GE(form->DBLookupComboBoxLinha()->count(), 2);
    EXPECT_FALSE(form->LembrarEscolhas()->isChecked());
    changeEverything(*form);
    reopen(form);
    EXPECT_TRUE(isDefault(*form)) << "not asked to remember";

    pickFromMenu(form->B_Opcoes(), form->LembrarEscolhas());
    EXPECT_TRUE(form->LembrarEscolhas()->isChecked());
    changeEverything(*form);
    const double line = form->productionLine();
    reopen(form);
    EXPECT_TRUE(form->LembrarEscolhas()->isChecked());
    EXPECT_EQ(form->productionLine(), line);
    EXPECT_FALSE(form->cbFiltrarDataCarregamento()->isChecked());
    EXPECT_FALSE(form->cxDtCarregamentoInicial()->isEnabled());
    EXPECT_TRUE(form->cbFiltrarDataAbate()->isChecked());
    EXPECT_EQ(form->ordering(), 1);
    EXPECT_FALSE(form->ckbExibirCamara()->isChecked());
    EXPECT_FALSE(form->CkB_ExibirLegenda()->isChecked());
    EXPECT_TRUE(form->ckbComformePara()->isChecked());
    EXPECT_EQ(form->cxDateEditDataAbate()->date(), QDate::currentDate()) << "dates are never remembered";

    pickFromMenu(form->B_Opcoes(), form->RestaurarPadroes());
    EXPECT_TRUE(isDefault(*form));
    reopen(form);
    EXPECT_TRUE(isDefault(*form));
    EXPECT_TRUE(form->LembrarEscolhas()->isChecked());
    pickFromMenu(form->B_Opcoes(), form->LembrarEscolhas());
    EXPECT_FALSE(form->LembrarEscolhas()->isChecked());
}

TEST_F(ShippingFormTest, UnknownOrderIsReportedAndThePrintGoesOnForAllOrders)
{
    addPieces(2); // orders 1 and 2
    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    datesOff(*form);
    // Starts at 0, so a run that did not reach the output handler cannot pass as two rows.
    int rows = 0;
    form->setOutputHandler([&](r14::report::Report&, ShippingQuartersData& data) {
        rows = data.cds_Relatorio().recordCount();
    });
    form->edtPedido()->setFocus();
    QTest::keyClicks(form->edtPedido(), QStringLiteral("4242"));

    // The output handler takes the place of printing, so no print dialog opens and the one box
    // recorded is the form's message.
    const auto shown = press(form->B_Imprime());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
    EXPECT_EQ(shown[0].text, QStringLiteral("Pedido não encontrado!"));
    // An unknown order falls back to 0, meaning all orders, and the command continues. That
    // differs from an unknown family, which stops it. Both pieces are therefore printed, though
    // they belong to different orders.
    EXPECT_EQ(form->edtPedido()->Value(), 0);
    EXPECT_EQ(form->lblDescricaoPedido()->text(), QStringLiteral("<Todos>"));
    EXPECT_TRUE(form->lastRunCompleted());
    EXPECT_EQ(rows, 2);
}

// The message of an order that is not found takes the focus while Tab or Enter moves on; the
// next field gets it back selected as Tab selects it, so what is typed replaces its "0".
TEST_F(ShippingFormTest, AfterAMessageTheNextFieldIsSelectedAsTabSelectsIt)
{
    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    std::vector<QString> shown;
    ModalDriver driver([&shown](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            shown.push_back(box->text());
        modal->close();
    });
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
        SCOPED_TRACE(int(key));
        shown.clear();
        form->EdtSIF()->setText(QStringLiteral("0"));
        form->edtPedido()->setFocus();
        QTest::keyClicks(form->edtPedido(), QStringLiteral("4242"));
        QTest::keyClick(form->edtPedido(), key);
        EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("Pedido não encontrado!")});
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        ASSERT_EQ(QApplication::focusWidget(), form->EdtSIF());
        QTest::keyClicks(form->EdtSIF(), QStringLiteral("456"));
        EXPECT_EQ(form->EdtSIF()->text(), QStringLiteral("456"));
    }
}

TEST_F(ShippingFormTest, F3WithAnyModifierOpensTheOrderLookup)
{
    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier),
                                            Qt::KeyboardModifiers(Qt::ShiftModifier),
                                            Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        SCOPED_TRACE(int(modifiers));
        // Declared inside the loop, so that the name left by one pass cannot satisfy the check of
        // the next.
        QString opened;
        ModalDriver driver([&opened](QWidget* modal) {
            opened = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        });
        // The focus is set on every pass, because the lookup closed in the pass before had taken
        // the activation.
        form->edtPedido()->setFocus();
        QTest::keyClick(form->edtPedido(), Qt::Key_F3, modifiers);
        EXPECT_EQ(opened, QStringLiteral("r14::lookup::TF_PesquisaGlobal7Report"));
        EXPECT_EQ(form->edtPedido()->Value(), 0); // closed without a choice: nothing changes
    }
}

TEST_F(ShippingFormTest, OrderLookupListsTheOrdersOfThePackingList)
{
    Piece p;
    p.order = 1;
    p.packingList = 5;
    fixture->addPiece(p);
    p.order = 2;
    p.packingList = 6;
    fixture->addPiece(p);
    p.order = 3;
    p.packingList = 0; // an order without a packing list is never offered
    fixture->addPiece(p);

    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    struct Case
    {
        double packingList;
        QList<int> orders;
    };
    for (const Case& test : {Case{0, {1, 2}}, Case{6, {2}}, Case{7, {}}}) {
        SCOPED_TRACE(test.packingList);
        form->edRomaneio()->SetValue(test.packingList);
        r14::db::Query query(r14::session::globalLibrary().DBXConnection());
        query.setText(form->orderLookupSql() + QStringLiteral(" ORDER BY 1"));
        query.open();
        QList<int> orders;
        for (; !query.eof(); query.next())
            orders << query.value(0).toInt();
        EXPECT_EQ(orders, test.orders);
    }
}

// The packing-list lookup finds a date as its grid shows it, with "Contendo" as it opens and
// with "=", on the embedded database as on Oracle.
TEST_F(ShippingFormTest, PackingListLookupFindsTheDateAsShown)
{
    Piece p;
    p.packingList = 5; // both dated 09/12/2026
    fixture->addPiece(p);
    p.packingList = 6;
    p.order = 2;
    fixture->addPiece(p);
    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    struct Search
    {
        // The text has to match the date as displayed: "09/12" finds both rows, while
        // "2026-12-09", the same day in another notation, finds none. With "=", "9/12/2026"
        // without the leading zero still finds both, since it is read as a date.
        const char* typed;
        const char* comparison;
        int rows;
    };
    // "Contendo" with "Maiúsculas" meets the date as text; "=" and ">=" with "Idêntico" compare
    // the column itself, a date, so the text is read as one.
    const Search searches[] = {
        {"09/12", "Contendo", 2}, {"09/12/2026", "Contendo", 2}, {"2026-12-09", "Contendo", 0},
        {"09/12/2026", "=", 2},   {"9/12/2026", "=", 2},         {"10/12/2026", ">=", 0},
    };
    std::vector<int> found;
    QString shownDate;
    // All the searches run inside this handler, because the mouse click that opens the lookup does
    // not return until the lookup is closed.
    ModalDriver driver([&](QWidget* modal) {
        auto* grid = modal->findChild<QTableView*>(QStringLiteral("DBGrid1"));
        auto* text = modal->findChild<QLineEdit*>(QStringLiteral("Word_Search"));
        auto* comparison = modal->findChild<QComboBox*>(QStringLiteral("ComboBox2"));
        // If a control is missing the lookup is closed with nothing found, and the size check
        // after the click then fails instead of a null pointer being used here.
        if (!grid || !text || !comparison) {
            modal->close();
            return;
        }
        // Read before the first search, while the grid shows what the lookup opened with.
        shownDate = grid->model()->index(0, 1).data().toString();
        for (const Search& search : searches) {
            comparison->setCurrentText(QString::fromLatin1(search.comparison));
            // Read back from the box rather than from the table, so the radio button fits the
            // comparison that is really selected.
            const bool contains = comparison->currentText() == QLatin1String("Contendo");
            modal->findChild<QRadioButton*>(contains ? QStringLiteral("RadioMaiuscula") : QStringLiteral("RadioIdentico"))
                ->setChecked(true);
            text->setFocus();
            text->selectAll();
            QTest::keyClicks(text, QString::fromLatin1(search.typed));
            // Return starts the search and leaves the lookup open, so the row count can be read
            // straight after it. Escape closes the lookup once all searches are done.
            QTest::keyClick(text, Qt::Key_Return);
            found.push_back(grid->model()->rowCount());
        }
        QTest::keyClick(text, Qt::Key_Escape);
    });
    QTest::mouseClick(form->SpeedButton1(), Qt::LeftButton);
    EXPECT_EQ(shownDate, QStringLiteral("09/12/2026"));
    // Guards the indexing below, and also fails if the searches were skipped or run twice.
    ASSERT_EQ(found.size(), std::size(searches));
    for (size_t i = 0; i < found.size(); ++i)
        EXPECT_EQ(found[i], searches[i].rows) << searches[i].comparison << " " << searches[i].typed;
}

TEST_F(ShippingFormTest, SifBackToZeroShowsAll)
{
    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    struct Step
    {
        const char* text;
        const char* label;
    };
    for (const Step& step : {Step{"123", ""}, Step{"0", "<Todos>"}, Step{"00", ""}}) {
        form->EdtSIF()->setFocus();
        form->EdtSIF()->setText(QString::fromLatin1(step.text));
        // Setting the text alone is not leaving the field. Moving the focus to the order field is
        // what makes the form update the label.
        form->edtPedido()->setFocus();
        EXPECT_EQ(form->lblSifFiltrado()->text(), QString::fromUtf8(step.label)) << step.text;
    }
}

TEST_F(ShippingFormTest, ModalReportHonoursTheThreeHourClockWindow)
{
    const QDateTime server(QDate(2026, 12, 10), QTime(12, 0, 0));
    // The table is emptied first, so that this is the one row in it and the server's time is
    // exactly 12:00:00 on 10 December 2026.
    fixture->exec(QStringLiteral("DELETE FROM \"QORVA.FIXED_DATE\"; INSERT INTO \"QORVA.FIXED_DATE\" VALUES ('%1')")
                      .arg(server.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
    struct Case
    {
        const char* name;
        // Local clock minus server clock. Three hours are 10800 seconds and still accepted in both
        // directions; 10801 either way is refused.
        qint64 localOffsetSecs;
        bool shown;
    };
    const Case cases[] = {
        {"three hours ahead", 3 * 3600, true},
        {"three hours behind", -3 * 3600, true},
        {"three hours and a second ahead", 3 * 3600 + 1, false},
        {"three hours and a second behind", -3 * 3600 - 1, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The form is created directly, not through the export, so that the clock can be passed in
        // below. The QPointer turns null when the form is deleted, which the last check relies on.
        QPointer<QWidget> form = r14::host::createReportForm(Library::mainWindow());
        bool formShown = false;
        QString warning;
        ModalDriver driver([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                warning = box->text();
                box->accept();
            } else if (modal == form) {
                formShown = true;
                modal->close();
            }
        });
        // The call is modal: it returns after the form was closed or the warning answered. The
        // local time comes from the function passed in, so the difference is exact and does not
        // depend on the machine's clock.
        r14::host::ExibirRelatorio(form, true, [&] { return server.addSecs(test.localOffsetSecs); });
        EXPECT_EQ(formShown, test.shown);
        // Exactly one of the two happens: either the form opens without a warning, or the warning
        // comes and the form stays hidden.
        EXPECT_EQ(warning.isEmpty(), test.shown);
        if (!test.shown) {
            EXPECT_EQ(warning, QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        }
        EXPECT_TRUE(form.isNull()); // freed either way
    }
}

TEST_F(ShippingFormTest, TwoModelessWindowsLiveTogetherAndUnloadReleasesThem)
{
    Library::Ex_F_RMapeamentoExpedicaoQuatosV6(false);
    // Copied at once, because the next call to the export puts the second window into the same
    // global pointer.
    QPointer<QWidget> first = r14::host::F_RMapeamentoExpedicaoQuatosV6;
    Library::Ex_F_RMapeamentoExpedicaoQuatosV6(false);
    QPointer<QWidget> second = r14::host::F_RMapeamentoExpedicaoQuatosV6;
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());

    // Unloading has to delete windows that are still open. TearDown makes the same two calls again
    // after this test, so both must bear being called twice.
    Library::LibExit();
    Library::unload();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

TEST_F(ShippingFormTest, PreviewOpensAndIsReleasedWhenClosed)
{
    addPieces(3);
    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    datesOff(*form);
    QString opened;
    QPointer<QWidget> preview;
    ModalDriver driver([&](QWidget* modal) {
        opened = QString::fromLatin1(modal->metaObject()->className());
        // A QPointer, so the test can see later whether the preview was deleted.
        preview = modal;
        modal->close();
    });
    // Clicked directly instead of through press(), because this test's own driver has to note what
    // opens.
    form->B_Visualiza()->click();
    EXPECT_EQ(opened, QStringLiteral("r14::forms::TCF_Preview7"));
    EXPECT_TRUE(form->lastRunCompleted());
    // deleteLater() waits for the event loop, and the test is not running one here, so the pending
    // deletions are carried out by hand before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(preview.isNull()); // released after the preview
}

// Reading a report that takes long shows the busy cursor at once and keeps the window
// painting; past a second a progress window offers "Cancelar", which stops the read: no
// message, no preview, the cursor as it was. The rows come slowly here, every NVL of the
// report's statement waiting a little, as from a busy server.
TEST_F(ShippingFormTest, CancelarWhileTheDataIsReadStopsTheRunSilently)
{
    fixture->exec(QStringLiteral("BEGIN"));
    addPieces(3000);
    fixture->exec(QStringLiteral("COMMIT"));
    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    datesOff(*form);
    sqlite3* handle = r14::session::globalLibrary().DBXConnection().sqliteHandle();
    ASSERT_NE(handle, nullptr);
    const auto slowNvl = [](sqlite3_context* ctx, int, sqlite3_value** argv) {
        // Spun, not slept: Windows sleeps a whole timer tick (1 to 16 ms) for any sleep, and
        // the rows then came so slowly that the window was looked at only every 100 ms.
        QElapsedTimer spent;
        spent.start();
        while (spent.nsecsElapsed() < 100000) { // about what a 20 µs sleep took on Linux
        }
        sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
    };
    ASSERT_EQ(sqlite3_create_function_v2(handle, "NVL", 2, SQLITE_UTF8, nullptr, slowNvl, nullptr, nullptr, nullptr),
              SQLITE_OK);

    std::vector<Shown> shown;
    QString opened;
    QString cancelCaption;
    std::optional<Qt::CursorShape> cursorBeforeWindow;
    int ticksBeforeWindow = 0;
    qint64 windowAfterMs = -1;
    QElapsedTimer clock;
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            shown.push_back({box->icon(), box->text()});
            box->accept();
        } else if (auto* progress = qobject_cast<QProgressDialog*>(modal)) {
            if (windowAfterMs >= 0)
                return;
            windowAfterMs = clock.elapsed();
            for (QPushButton* button : progress->findChildren<QPushButton*>()) {
                cancelCaption = button->text();
                QTest::mouseClick(button, Qt::LeftButton);
            }
        } else if (modal) {
            opened = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        } else if (windowAfterMs < 0) {
            ++ticksBeforeWindow; // the window's own events are heard while the rows come
            if (!cursorBeforeWindow && QApplication::overrideCursor())
                cursorBeforeWindow = QApplication::overrideCursor()->shape();
        }
    });
    driver.start();
    clock.start();
    form->B_Visualiza()->click();
    const qint64 commandMs = clock.elapsed();

    ASSERT_TRUE(cursorBeforeWindow.has_value()) << "no busy cursor seen";
    EXPECT_EQ(*cursorBeforeWindow, Qt::WaitCursor);
    EXPECT_GT(ticksBeforeWindow, 10);
    EXPECT_GE(windowAfterMs, 900) << "the window waits for a second of work";
    EXPECT_LE(windowAfterMs, 2500);
    EXPECT_EQ(cancelCaption, QStringLiteral("Cancelar"));
    EXPECT_LE(commandMs, windowAfterMs + 1000) << "the read stops soon after Cancelar";
    EXPECT_TRUE(shown.empty()) << shown.front().text.toStdString();
    EXPECT_TRUE(opened.isEmpty()) << opened.toStdString();
    EXPECT_FALSE(form->lastRunCompleted());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor as it was";
}

// While the window waits for what the second session reads (the rows of one side, then the
// legend that the page count needs) it goes on painting, as it does while its own statements
// run. That session's NVL waits a little here, as a busy server would; the window is asked to
// repaint every 10 ms, and no pause between two of its paints may be long.
TEST_F(ShippingFormTest, TheWindowPaintsWhileTheSecondSessionsRowsAreAwaited)
{
    fixture->exec(QStringLiteral("BEGIN"));
    for (int i = 0; i < 400; ++i) {
        Piece p;
        p.sequence = i + 1;
        p.order = 1 + i % 2;
        p.side = 1 + i % 2; // side B is the part the second session reads
        fixture->addPiece(p);
    }
    fixture->exec(QStringLiteral("COMMIT"));
    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    datesOff(*form);
    r14::session::globalLibrary().DBXConnection().addSqliteInitializer([](sqlite3* handle, r14::db::Connection&) {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            return; // the window's own session reads at full speed
        const auto slowNvl = [](sqlite3_context* ctx, int, sqlite3_value** argv) {
            QThread::usleep(150);
            sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
        };
        sqlite3_create_function_v2(handle, "NVL", 2, SQLITE_UTF8, nullptr, slowNvl, nullptr, nullptr, nullptr);
    });

    QElapsedTimer clock;
    std::vector<qint64> paints;
    struct PaintWatch : QObject
    {
        std::function<void()> painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted();
            return false;
        }
    } watch;
    watch.painted = [&] { paints.push_back(clock.elapsed()); };
    form->installEventFilter(&watch);
    std::vector<Shown> shown;
    int pagesCounted = -1;
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        form->update();
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            shown.push_back({box->icon(), box->text()});
            box->accept();
        } else if (auto* preview = qobject_cast<r14::forms::TCF_Preview7*>(modal)) {
            const r14::report::ReportDocument* document = preview->ppViewer1()->document();
            if (document && document->pagesLaidOut() > 0) {
                pagesCounted = document->pageCount();
                preview->close();
            }
        }
    });
    driver.start();
    clock.start();
    form->B_Visualiza()->click();
    const qint64 commandMs = clock.elapsed();
    form->removeEventFilter(&watch);

    EXPECT_TRUE(shown.empty()) << shown.front().text.toStdString();
    EXPECT_GT(pagesCounted, 0) << "the preview counted its pages";
    EXPECT_GE(commandMs, 1000) << "the second session was slowed: the test shows nothing otherwise";
    ASSERT_FALSE(paints.empty());
    qint64 longest = paints.front();
    for (size_t i = 1; i < paints.size(); ++i)
        longest = std::max(longest, paints[i] - paints[i - 1]);
    EXPECT_LE(longest, 300) << "a pause of the window's paints, in ms, of " << commandMs << " ms";
}

// The preview's "Excel" asks for a file (a cancelled choice writes nothing) and saves the
// report there as a spreadsheet, with its ".xlsx" added.
TEST_F(ShippingFormTest, ExcelInThePreviewSavesTheReportAsASpreadsheet)
{
    addPieces(3);
    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    datesOff(*form);
    r14::test::TempDir tmp;
    const QString chosen = tmp.file(QStringLiteral("expedicao"));
    QString caption;
    QStringList filters;
    int dialogs = 0;
    bool previewDone = false;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            filters = dialog->nameFilters();
            // The first choice is cancelled, the second made.
            if (++dialogs == 1) {
                dialog->reject();
                return;
            }
            chooseFile(dialog, chosen);
            return;
        }
        auto* preview = qobject_cast<r14::forms::TCF_Preview7*>(modal);
        if (!preview) {
            modal->close();
            return;
        }
        if (previewDone)
            return; // met again while its own command runs
        previewDone = true;
        caption = preview->B_Exporta()->isVisible() ? preview->B_Exporta()->text() : QString();
        // Clicked from the window's own loop: the driver must be free to meet the file dialog.
        QTimer::singleShot(0, preview, [&, preview] {
            preview->B_Exporta()->click();
            EXPECT_TRUE(QDir(tmp.path()).isEmpty()) << "a cancelled choice writes nothing";
            preview->B_Exporta()->click();
            preview->close();
        });
    });
    form->B_Visualiza()->click();
    EXPECT_TRUE(form->lastRunCompleted());
    EXPECT_EQ(caption, QStringLiteral("&Excel"));
    EXPECT_EQ(filters, QStringList{QStringLiteral("Planilha Excel (*.xlsx)")});
    ASSERT_EQ(dialogs, 2);
    const QString written = chosen + QStringLiteral(".xlsx");
    ASSERT_TRUE(QFileInfo::exists(written));
    const XlsxFile book(written);
    const XlsxSheet* sheet = book.sheet(QStringLiteral("Relatório"));
    ASSERT_NE(sheet, nullptr);
    const XlsxRow* grand = sheet->rowStartingWith(QStringLiteral("Total Geral"));
    ASSERT_NE(grand, nullptr);
    ASSERT_NE(grand->cell(2), nullptr);
    EXPECT_EQ(grand->cell(2)->number, 3) << "three quarters counted under Sequêncial";
}

// The preview's "PDF" proposes a name made of the report, the production line and the dates
// the run was for, and writes the report there.
TEST_F(ShippingFormTest, PdfInThePreviewProposesTheReportTheLineAndTheDates)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    addPieces(3);
    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    r14::test::TempDir tmp;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.path());
    form->cbFiltrarDataCarregamento()->setChecked(false);
    form->cxDateEditDataAbate()->setDate(QDate(2026, 12, 1));
    form->cxDateEditDataAbateFinal()->setDate(QDate(2026, 12, 2));
    const QString line = form->DBLookupComboBoxLinha()->currentText();
    ASSERT_FALSE(line.isEmpty());
    const QString chosen = tmp.file(QStringLiteral("expedicao.pdf"));
    QString proposed;
    bool previewDone = false;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                proposed = name->text();
            chooseFile(dialog, chosen);
            return;
        }
        auto* preview = qobject_cast<r14::forms::TCF_Preview7*>(modal);
        if (!preview) {
            if (!qobject_cast<QProgressDialog*>(modal))
                modal->close();
            return;
        }
        if (previewDone)
            return;
        previewDone = true;
        QTimer::singleShot(0, preview, [preview] {
            QTest::mouseClick(preview->B_PDF(), Qt::LeftButton);
            preview->close();
        });
    });
    form->B_Visualiza()->click();
    EXPECT_TRUE(form->lastRunCompleted());
    EXPECT_EQ(proposed,
              QStringLiteral("R14 - Mapeamento Expedição Quartos - %1 - abate 01-12-2026 a 02-12-2026.pdf").arg(line));
    const PdfPages pages(chosen);
    ASSERT_EQ(pages.count(), 1);
    ASSERT_FALSE(pages.totals().isEmpty());
    EXPECT_TRUE(pages.totals().last().startsWith(QStringLiteral("Total Geral 3 Peças")))
        << qPrintable(pages.totals().last());
}

// The name holds only what a file name may hold on either system, and the dates of the
// filters that are on.
TEST(PdfFileName, NamesTheReportTheLineAndTheDatesOfTheFiltersOn)
{
    r14::shipping::ShippingQuartersFilter both;
    both.slaughterFrom = QDate(2026, 11, 1);
    both.slaughterTo = QDate(2026, 11, 30);
    both.loadingFrom = QDateTime(QDate(2026, 11, 2), QTime(6, 5));
    both.loadingTo = QDateTime(QDate(2026, 11, 3), QTime(18, 30));
    r14::shipping::ShippingQuartersFilter none = both;
    none.slaughterDateFilter = false;
    none.loadingDateFilter = false;
    const struct
    {
        const char* line;
        const r14::shipping::ShippingQuartersFilter* filter;
        const char* expected;
    } cases[] = {
        {"Matriz", &both,
         "R14 - Matriz - abate 01-11-2026 a 30-11-2026 - carregamento 02-11-2026 06h05 a 03-11-2026 18h30.pdf"},
        {"Linha 2/3: \"A\"*?", &none, "R14 - Linha 2-3- -A---.pdf"},
        {"", &none, "R14.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r14::shipping::pdfFileName(QStringLiteral("R14"), QString::fromUtf8(c.line), *c.filter),
                  QString::fromUtf8(c.expected))
            << c.line;
}

// A file the spreadsheet cannot be written to is told in the window's language, with the
// system's own reason after it; nothing is left behind.
TEST_F(ShippingFormTest, ExcelFailuresAreToldInPortuguese)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    addPieces(1);
    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    datesOff(*form);
    r14::test::TempDir tmp;
    const QString fifo = tmp.file(QStringLiteral("fila.xlsx"));
    runTool(QStringLiteral("mkfifo"), {fifo});
    ASSERT_TRUE(QFileInfo(fifo).exists());
    struct Case
    {
        QString target;
        QString told; // the start of the message
    };
    const Case cases[] = {
        {QStringLiteral("/sys/r14.xlsx"), QStringLiteral("Não foi possível gravar /sys/r14.xlsx: ")},
        {fifo, QStringLiteral("Não foi possível gravar %1: não é um arquivo comum").arg(fifo)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.target.toStdString());
        QStringList shown;
        r14::forms::ScopedErrorPresenter recorder([&shown](QWidget*, const QString& text) { shown << text; });
        bool previewDone = false;
        ModalDriver driver([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                // The dialog asks before it replaces a file that is there: yes.
                QTimer::singleShot(50, [] {
                    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                        box->button(QMessageBox::Yes)->click();
                });
                chooseFile(dialog, test.target);
                return;
            }
            auto* preview = qobject_cast<r14::forms::TCF_Preview7*>(modal);
            if (!preview) {
                modal->close();
                return;
            }
            if (std::exchange(previewDone, true))
                return;
            QTimer::singleShot(0, preview, [preview] {
                preview->B_Exporta()->click();
                preview->close();
            });
        });
        form->B_Visualiza()->click();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(test.told)) << qPrintable(shown[0]);
        EXPECT_FALSE(shown[0].contains(QStringLiteral("cannot"))) << qPrintable(shown[0]);
    }
}

// A large report's spreadsheet shows its progress window from the start: most of the time
// goes by without the row count moving (the legend's query, the workbook closing), and a
// window that waited for the count would not come in time.
TEST_F(ShippingFormTest, ALargeSpreadsheetShowsItsProgressWindowAtOnce)
{
    r14::shipping::ShippingQuartersRun run(fixture->connection());
    ASSERT_NO_FATAL_FAILURE(runOverPieces(run, 10000));
    r14::test::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("grande.xlsx"));
    ModalDriver driver([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            chooseFile(dialog, path);
        } else if (!qobject_cast<QProgressDialog*>(modal)) {
            modal->close();
        }
    });
    // What the progress window shows the first time it is seen on the screen: events are
    // handled each time the count is given to it.
    std::optional<int> firstSeen;
    QTimer look;
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QProgressDialog*>(w); dialog && dialog->isVisible() && !firstSeen)
                firstSeen = dialog->value();
    });
    look.start();
    r14::shipping::saveSpreadsheet(run, nullptr);
    ASSERT_TRUE(firstSeen.has_value()) << "never on the screen";
    EXPECT_LE(*firstSeen, 0) << "seen only after rows were written";
    EXPECT_TRUE(QFileInfo::exists(path));
}

// "Cancelar" while a large spreadsheet is written stops it: the earlier file stays as it was,
// no temporary file is left beside it, nothing is reported and the cursor is as it was.
TEST_F(ShippingFormTest, CancelarWhileTheSpreadsheetIsWrittenKeepsTheEarlierFile)
{
    r14::shipping::ShippingQuartersRun run(fixture->connection());
    ASSERT_NO_FATAL_FAILURE(runOverPieces(run, 20000));
    r14::test::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("grande.xlsx"));
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("anterior");
    }
    std::vector<Shown> shown;
    QString cancelCaption;
    bool chosen = false;
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && !chosen) {
            chosen = true;
            // From the dialog's own loop: it asks whether to write over the file.
            QTimer::singleShot(0, dialog, [dialog, path] { chooseFile(dialog, path); });
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                yes->click(); // yes, write over the earlier file
            else
                shown.push_back({box->icon(), box->text()}), box->accept();
        } else if (auto* progress = qobject_cast<QProgressDialog*>(modal); progress && cancelCaption.isEmpty()) {
            for (QPushButton* button : progress->findChildren<QPushButton*>()) {
                cancelCaption = button->text();
                QTest::mouseClick(button, Qt::LeftButton);
            }
        }
    });
    driver.start();
    r14::forms::runCommand(nullptr, [&] { r14::shipping::saveSpreadsheet(run, nullptr); });

    EXPECT_EQ(cancelCaption, QStringLiteral("Cancelar"));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("anterior"));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("grande.xlsx")});
    EXPECT_TRUE(shown.empty()) << shown.front().text.toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor as it was";
}

// "Imprime" without a preview goes through the print dialog; choosing its PDF file printer
// writes the report there.
TEST_F(ShippingFormTest, PrintThroughTheDialogToAPdfFile)
{
    R14_SKIP_WITHOUT_BUILD_MACHINE_TOOLS();
    addPieces(3);
    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    datesOff(*form);
    r14::test::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("impresso.pdf"));
    QString title;
    ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        title = dialog->windowTitle();
        for (auto* printers : dialog->findChildren<QComboBox*>()) {
            const int pdf = printers->findText(QStringLiteral("PDF"), Qt::MatchContains);
            if (pdf >= 0)
                printers->setCurrentIndex(pdf);
        }
        if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
            file->setText(path);
        dialog->accept();
    });
    form->B_Imprime()->click();
    EXPECT_EQ(title, QStringLiteral("Imprimir"));
    EXPECT_TRUE(form->lastRunCompleted());
    // The document is named after the report, as the window is.
    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("^Title: +R14 - Mapeamento Expedição Quartos$"),
                                                 QRegularExpression::MultilineOption)))
        << qPrintable(info);
    const QString printed = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(printed.contains(QStringLiteral("Mapeamento Expedição Quartos"))) << qPrintable(printed.left(400));
    EXPECT_TRUE(printed.contains(QStringLiteral("Página 1 de 1"))) << qPrintable(printed.right(400));
}

// The print dialog offers again what was chosen the last time this report was printed: the
// output to a PDF file in the same folder, and the copies.
TEST_F(ShippingFormTest, ThePrintDialogOffersTheLastSetUp)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Qt's print dialog on Windows is the system's own (PrintDlgEx), with no widgets a test can drive";
#endif
    addPieces(1);
    TF_RMapeamentoExpedicaoQuatosV6* form = openWindow();
    ASSERT_NE(form, nullptr);
    datesOff(*form);
    r14::test::TempDir tmp;
    const QString path = tmp.file(QStringLiteral("primeira.pdf"));
    struct Offered
    {
        QString printer;
        int copies = 0;
        QString folder;
    };
    std::vector<Offered> offered;
    ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        auto* copies = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        if (!copies || !file || !printers) {
            dialog->reject();
            return;
        }
        offered.push_back({printers->currentText(), copies->value(), QFileInfo(file->text()).absolutePath()});
        if (offered.size() == 1) {
            printers->setCurrentIndex(printers->findText(QStringLiteral("PDF"), Qt::MatchContains));
            copies->setValue(2);
            file->setText(path);
        }
        dialog->accept();
    });
    form->B_Imprime()->click();
    // A window opened afterwards meets the same set-up.
    QTest::mouseClick(form->B_Sair(), Qt::LeftButton);
    form = openWindow();
    ASSERT_NE(form, nullptr);
    datesOff(*form);
    form->B_Imprime()->click();
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_NE(offered[0].copies, 2);
    EXPECT_TRUE(offered[1].printer.contains(QStringLiteral("PDF"))) << offered[1].printer.toStdString();
    EXPECT_EQ(offered[1].copies, 2);
    EXPECT_EQ(offered[1].folder, QFileInfo(path).absolutePath());
}

} // namespace
