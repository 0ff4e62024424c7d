#pragma once
// Reading a secret typed on the terminal of standard input; whether standard error is a terminal.

namespace r14::os {

bool standardInputIsTerminal();

// True when standard error is a terminal (a console window on Windows): progress that redraws
// one line is for a terminal only; a log file or a pipe would fill with redrawn lines.
bool standardErrorIsTerminal();

// The terminal of standard input without echo for as long as this lives. Its mode comes back
// on every way out: at the end of the scope, when the program is interrupted (Ctrl-C,
// SIGTERM, SIGHUP: with installInterruptCleanup()), and while the program is stopped
// (Ctrl-Z); on `fg` the echo goes off again. One at a time.
class HiddenTerminalInput
{
public:
    HiddenTerminalInput();
    ~HiddenTerminalInput();
    HiddenTerminalInput(const HiddenTerminalInput&) = delete;
    HiddenTerminalInput& operator=(const HiddenTerminalInput&) = delete;

    // The next byte typed, or -1 at the end of input or on an error.
    int readByte();

private:
    bool m_changed = false;
};

} // namespace r14::os
