#pragma once
// Ending a command without a word. A handler that has already told the user what is wrong
// (or has nothing to say) throws SilentAbort; the command runner (runCommand in
// error_display.h) and the print-form guard catch it and show nothing.
//
// SilentAbort deliberately does not derive from std::exception: a generic
// `catch (const std::exception&)` that shows its what() must never see it.

namespace r14::forms {

class SilentAbort final
{
};

// Throws SilentAbort.
[[noreturn]] inline void abortSilently()
{
    throw SilentAbort{};
}

} // namespace r14::forms
