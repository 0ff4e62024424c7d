/*
 * Tests how a report form is shown, modally or not, against a demo session whose server clock can
 * be set. A modal call blocks in its own event loop, so each modal test first arms a watcher that
 * closes the window from inside that loop and records what it was. The assertions then run on that
 * record once the call returns.
 */
#include "session/demo_session_module.h"

#include "host/exibir_relatorio.h"
#include "platform/db/connection.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

using r14::host::ExibirRelatorio;
using r14::test::DemoSessionModule;

namespace {

// What the user saw while the call ran; the modal window is closed as soon as it is seen.
struct Seen
{
    bool form = false;
    QString warning;
};

void watchModal(Seen& seen, QWidget* form)
{
    // The zero timer fires only when an event loop runs, here the modal window's own, so this must
    // be armed before the blocking call. `seen` is held by reference and must outlive that call.
    QTimer::singleShot(0, [&seen, form] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal == form) {
            seen.form = true;
            modal->close();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen.warning = box->text();
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            box->accept();
        }
    });
}

TEST(ExibirRelatorio, ModalShowsTheFormOnlyWithinThreeHoursOfTheServerBoundsIncluded)
{
    DemoSessionModule session;
    session.connect("1");
    // Late evening makes the offsets cross midnight: 22:30:00 plus 10800 s is 01:30:00 the next
    // day, still accepted, while 10801 s gives 01:30:01 and is refused.
    const QDateTime server(QDate(2026, 12, 13), QTime(22, 30, 0));
    session.setServerClock(server);

    const struct { const char* why; qint64 localOffsetSecs; bool shown; } cases[] = {
        {"same time", 0, true},
        {"local exactly 3 h ahead", 3 * 3600, true},
        {"local exactly 3 h behind", -3 * 3600, true},
        {"3 h and 1 s ahead, across midnight", 3 * 3600 + 1, false},
        {"3 h and 1 s behind", -3 * 3600 - 1, false},
    };
    for (const auto& c : cases) {
        // QPointer turns null when the dialog is destroyed, so the deletion can be checked without
        // touching freed memory.
        QPointer<QDialog> form = new QDialog;
        Seen seen;
        watchModal(seen, form);
        const QDateTime local = server.addSecs(c.localOffsetSecs);
        ExibirRelatorio(form, true, [local] { return local; });
        EXPECT_EQ(seen.form, c.shown) << c.why;
        EXPECT_EQ(seen.warning, c.shown ? QString()
                                        : QStringLiteral("Data/hora do servidor é muito diferente do computador local."))
            << c.why;
        EXPECT_TRUE(form.isNull()) << c.why << ": the form is freed in both cases";
    }
}

TEST(ExibirRelatorio, ModalWorksOnAPlainWidgetForm)
{
    DemoSessionModule session;
    session.connect("1");
    QPointer<QWidget> form = new QWidget(nullptr, Qt::Window);
    Seen seen;
    watchModal(seen, form);
    ExibirRelatorio(form, true);
    EXPECT_TRUE(seen.form);
    EXPECT_TRUE(form.isNull());
}

TEST(ExibirRelatorio, ModelessShowsAtOnceWhateverTheDifference)
{
    DemoSessionModule session;
    session.connect("1");
    // A server date decades away would be refused in a modal call.
    session.setServerClock(QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
    auto form = std::make_unique<QWidget>(nullptr, Qt::Window);
    ExibirRelatorio(form.get(), false);
    EXPECT_TRUE(form->isVisible());
}

TEST(ExibirRelatorio, AServerClockFailureLeavesTheFormUnshown)
{
    DemoSessionModule session;
    session.connect("1");
    // Closed first, so that reading the server clock needs a new logon, which the wrong password
    // makes fail.
    session.connection().close();
    session.connection().params().setValue("Password", "wrong");
    // The test keeps ownership, since the form must outlive the exception to be checked.
    auto form = std::make_unique<QWidget>(nullptr, Qt::Window);
    EXPECT_THROW(ExibirRelatorio(form.get(), true), std::exception);
    EXPECT_FALSE(form->isVisible());
}

} // namespace
