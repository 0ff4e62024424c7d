/*
 * Checks how command errors reach the user. runCommand is driven with one command per outcome
 * while a ScopedErrorPresenter collects the texts that would be shown, and its return value tells
 * whether the command ran to its end. With no presenter installed, showError opens a real modal
 * box, which a timer inspects and closes.
 */
#include "forms/error_display.h"
#include "forms/silent_abort.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <stdexcept>

using namespace r14::forms;

namespace {

TEST(ErrorDisplay, RunCommandShowsEveryErrorOnceButASilentAbortNever)
{
    const struct
    {
        const char* name;
        std::function<void()> command;
        bool completes;
        QStringList shown;
    } cases[] = {
        {"normal end", [] {}, true, {}},
        {"silent abort", [] { abortSilently(); }, false, {}},
        {"library error", [] { throw std::runtime_error("ORA-01722: invalid number"); }, false,
         {QStringLiteral("ORA-01722: invalid number")}},
        {"accented message", [] { throw std::runtime_error("Período inválido"); }, false,
         {QStringLiteral("Período inválido")}},
        {"foreign exception", [] { throw 42; }, false, {QStringLiteral("Erro inesperado.")}},
    };
    for (const auto& c : cases) {
        QStringList shown;
        // The presenter lives for one pass of the loop, so each case starts with an empty list and
        // no message box blocks the run.
        ScopedErrorPresenter recorder([&](QWidget*, const QString& text) { shown << text; });
        EXPECT_EQ(runCommand(nullptr, c.command), c.completes) << c.name;
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

TEST(ErrorDisplay, DefaultDisplayIsACriticalMessageBoxWithOnlyOk)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QMessageBox::StandardButtons buttons;
    // showError blocks until its box is closed, so the timer is queued first; it fires inside the
    // box's own event loop, reads the box and accepts it.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        text = box->text();
        buttons = box->standardButtons();
        box->accept();
    });
    showError(nullptr, QStringLiteral("Falha ao gerar o relatório"));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(text, QStringLiteral("Falha ao gerar o relatório"));
    EXPECT_EQ(buttons, QMessageBox::Ok);
}

} // namespace
