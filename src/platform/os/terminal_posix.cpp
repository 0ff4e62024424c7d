#include "platform/os/terminal.h"

#include "platform/os/interrupt_cleanup.h"

#include <atomic>
#include <cerrno>

#include <signal.h>
#include <termios.h>
#include <unistd.h>

namespace r14::os {

namespace {

// What the signal handlers restore and set again; written only while g_hidden is false.
termios g_saved{};
termios g_quiet{};
std::atomic<bool> g_hidden{false};
struct sigaction g_previousStop
{
};

void restoreMode()
{
    if (g_hidden.load(std::memory_order_acquire))
        ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
}

void installStopHandler();

// Ctrl-Z: the terminal gets its mode back, the process stops as it would have; when it is
// continued the echo goes off again over the mode the terminal has then.
extern "C" void onStop(int signal)
{
    const int savedErrno = errno;
    restoreMode();
    struct sigaction standard
    {
    };
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    ::raise(signal); // SA_NODEFER: stops here, until SIGCONT
    installStopHandler();
    if (g_hidden.load(std::memory_order_acquire) && ::tcgetattr(STDIN_FILENO, &g_saved) == 0) {
        g_quiet = g_saved;
        g_quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &g_quiet);
    }
    errno = savedErrno;
}

void installStopHandler()
{
    struct sigaction action
    {
    };
    action.sa_handler = onStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NODEFER | SA_RESTART;
    ::sigaction(SIGTSTP, &action, nullptr);
}

} // namespace

bool standardInputIsTerminal()
{
    return ::isatty(STDIN_FILENO) == 1;
}

bool standardErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

HiddenTerminalInput::HiddenTerminalInput()
{
    if (g_hidden.load() || ::tcgetattr(STDIN_FILENO, &g_saved) != 0)
        return;
    g_quiet = g_saved;
    g_quiet.c_lflag &= ~tcflag_t(ECHO);
    // The handlers are in place before the echo goes off: no moment without them.
    ::sigaction(SIGTSTP, nullptr, &g_previousStop);
    g_hidden.store(true, std::memory_order_release);
    setInterruptAction(restoreMode);
    if (g_previousStop.sa_handler != SIG_IGN)
        installStopHandler();
    m_changed = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_quiet) == 0;
    if (!m_changed) {
        ::sigaction(SIGTSTP, &g_previousStop, nullptr);
        setInterruptAction(nullptr);
        g_hidden.store(false, std::memory_order_release);
    }
}

HiddenTerminalInput::~HiddenTerminalInput()
{
    if (!m_changed)
        return;
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
    ::sigaction(SIGTSTP, &g_previousStop, nullptr);
    setInterruptAction(nullptr);
    g_hidden.store(false, std::memory_order_release);
}

int HiddenTerminalInput::readByte()
{
    unsigned char c = 0;
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n == 1)
            return c;
        if (n < 0 && errno == EINTR)
            continue;
        return -1;
    }
}

} // namespace r14::os
