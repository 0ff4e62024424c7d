/*
 * Turns a caught exception into a text and hands it to the one presenter the process shares, or to
 * a modal box while that presenter is empty. runCommand catches, showCurrentException sorts out
 * the silent case, errorText chooses the words and showError delivers them.
 */
#include "forms/error_display.h"

#include "forms/silent_abort.h"
#include "platform/files/file_error.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace r14::forms {

namespace {

ErrorPresenter& currentPresenter()
{
    static ErrorPresenter presenter;
    return presenter;
}

void showMessageBox(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

void showError(QWidget* parent, const QString& text)
{
    if (const auto& presenter = currentPresenter())
        presenter(parent, text);
    else
        showMessageBox(parent, text);
}

QString errorText(const std::exception_ptr& error)
{
    try {
        // Rethrowing recovers the exception's real type; the first matching handler wins, so the
        // specific one stands before the general ones.
        std::rethrow_exception(error);
    } catch (const r14::files::FileError& e) {
        return e.userMessage();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro inesperado.");
    }
}

void showCurrentException(QWidget* parent) noexcept
{
    try {
        // Raises the caller's exception again; with none being handled, this ends the program
        // through std::terminate.
        throw;
    } catch (const SilentAbort&) {
        // Said all it had to say before it was thrown.
    } catch (...) {
        try {
            showError(parent, errorText(std::current_exception()));
        } catch (...) {
            // The display itself failed (out of memory); nothing sensible is left to do.
        }
    }
}

bool runCommand(QWidget* parent, const std::function<void()>& command) noexcept
{
    try {
        command();
        return true;
    } catch (...) {
        showCurrentException(parent);
        return false;
    }
}

// The previous presenter is kept here, so scopes can nest, provided they end in reverse order.
ScopedErrorPresenter::ScopedErrorPresenter(ErrorPresenter presenter)
    : m_previous(std::exchange(currentPresenter(), std::move(presenter)))
{
}

ScopedErrorPresenter::~ScopedErrorPresenter()
{
    currentPresenter() = std::move(m_previous);
}

} // namespace r14::forms
