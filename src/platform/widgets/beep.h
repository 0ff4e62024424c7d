#pragma once
// The one audible "no" of our widgets: a refused key, a value out of range. Widgets call
// r14::widgets::beep() rather than QApplication::beep() so that a test can count the beeps
// (ScopedBeepHandler) instead of relying on a sound card.

#include <functional>

namespace r14::widgets {

using BeepHandler = std::function<void()>;

// Sounds the beep, or calls the handler installed by ScopedBeepHandler.
void beep();

// Routes beep() to a handler for the lifetime of this object, then restores the previous one.
class ScopedBeepHandler
{
public:
    explicit ScopedBeepHandler(BeepHandler handler);
    ~ScopedBeepHandler();
    ScopedBeepHandler(const ScopedBeepHandler&) = delete;
    ScopedBeepHandler& operator=(const ScopedBeepHandler&) = delete;

private:
    BeepHandler m_previous;
};

} // namespace r14::widgets
