/*
 * Sends a beep to the installed handler, or to QApplication when there is none; scopes nest by
 * keeping the handler they replaced.
 */
#include "platform/widgets/beep.h"

#include <QApplication>

#include <utility>

namespace r14::widgets {

namespace {
BeepHandler& currentHandler()
{
    static BeepHandler handler;
    return handler;
}
} // namespace

void beep()
{
    if (const auto& handler = currentHandler())
        handler();
    else
        QApplication::beep();
}

ScopedBeepHandler::ScopedBeepHandler(BeepHandler handler)
    : m_previous(std::exchange(currentHandler(), std::move(handler)))
{
}

ScopedBeepHandler::~ScopedBeepHandler()
{
    // Nested scopes must end in reverse order, or a stale handler comes back.
    currentHandler() = std::move(m_previous);
}

} // namespace r14::widgets
