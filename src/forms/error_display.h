#pragma once
// The application's one error display. Any error that ends a command inside a window (other
// than a SilentAbort) is shown once, in a message box with the critical icon and a single OK
// button, and the window stays as it was and usable.
//
// Usage from a slot (Qt must never see an exception leave an event handler):
//
//     runCommand(this, [&] { buildTheReport(); });
//
// Tests install a presenter that records the texts instead of opening a box:
//
//     QStringList shown;
//     ScopedErrorPresenter rec([&](QWidget*, const QString& text) { shown << text; });

#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace r14::forms {

using ErrorPresenter = std::function<void(QWidget* parent, const QString& text)>;

// Shows `text` once (message box, critical icon, OK) over `parent`, or hands it to the
// presenter installed by ScopedErrorPresenter.
void showError(QWidget* parent, const QString& text);

// The text the display shows for an exception: the user's message of a files::FileError, what()
// of another std::exception (UTF-8), a fixed text for anything else. A SilentAbort has no
// text; callers must not pass one.
QString errorText(const std::exception_ptr& error);

// Runs `command`; a SilentAbort ends it without a message, any other exception is shown with
// showError. Returns true when the command ran to its end.
bool runCommand(QWidget* parent, const std::function<void()>& command) noexcept;

// Shows the exception currently being handled unless it is a SilentAbort. Call only inside a
// catch block.
void showCurrentException(QWidget* parent) noexcept;

class ScopedErrorPresenter
{
public:
    explicit ScopedErrorPresenter(ErrorPresenter presenter);
    ~ScopedErrorPresenter();
    ScopedErrorPresenter(const ScopedErrorPresenter&) = delete;
    ScopedErrorPresenter& operator=(const ScopedErrorPresenter&) = delete;

private:
    ErrorPresenter m_previous;
};

} // namespace r14::forms
