#include "platform/os/terminal.h"

#include "platform/os/code_page.h"
#include "platform/os/interrupt_cleanup.h"

#include <QString>

#include <io.h>
#include <windows.h>

#include <atomic>
#include <iterator>

namespace r14::os {

namespace {

// What the interrupt action restores; written only while g_hidden is false.
HANDLE g_input = INVALID_HANDLE_VALUE;
DWORD g_savedMode = 0;
std::atomic<bool> g_hidden{false};
// Bytes of the last line read from the console not handed out yet.
QByteArray g_pending;

// Runs on the console's handler thread when the program is interrupted (Ctrl-C).
void restoreMode()
{
    if (g_hidden.load(std::memory_order_acquire))
        SetConsoleMode(g_input, g_savedMode);
}

} // namespace

bool standardInputIsTerminal()
{
    // A console reads with ReadConsoleW; the NUL device, which _isatty also takes for a
    // character device, has no console mode.
    DWORD mode = 0;
    return _isatty(0) != 0 && GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode);
}

bool standardErrorIsTerminal()
{
    // A console, not a pipe or a file: _isatty is true for character devices, which a
    // redirection to NUL also is, but nobody watches NUL.
    return _isatty(2) != 0;
}

HiddenTerminalInput::HiddenTerminalInput()
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (g_hidden.load() || !GetConsoleMode(input, &mode))
        return;
    g_input = input;
    g_savedMode = mode;
    // The interrupt action is in place before the echo goes off: no moment without it.
    g_hidden.store(true, std::memory_order_release);
    setInterruptAction(restoreMode);
    // Echo needs line input; a line is still read whole, with its editing keys.
    m_changed = SetConsoleMode(input, (mode & ~DWORD(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT) != 0;
    if (!m_changed) {
        setInterruptAction(nullptr);
        g_hidden.store(false, std::memory_order_release);
    }
}

HiddenTerminalInput::~HiddenTerminalInput()
{
    if (!m_changed)
        return;
    SetConsoleMode(g_input, g_savedMode);
    g_pending.fill('\0');
    g_pending.clear();
    setInterruptAction(nullptr);
    g_hidden.store(false, std::memory_order_release);
}

int HiddenTerminalInput::readByte()
{
    if (!m_changed) {
        unsigned char c = 0;
        return ::_read(0, &c, 1) == 1 ? c : -1;
    }
    // The console hands out characters; the caller reads the bytes of the system's code page,
    // as a password given in a file or the environment is. A line ends in CR LF: the CR goes.
    while (g_pending.isEmpty()) {
        wchar_t chunk[256];
        DWORD n = 0;
        if (!ReadConsoleW(g_input, chunk, DWORD(std::size(chunk)), &n, nullptr) || n == 0)
            return -1;
        QString text = QString::fromWCharArray(chunk, int(n));
        text.remove(QLatin1Char('\r'));
        g_pending = encodeCodePage(text, systemCodePage().constData()).value_or(text.toUtf8());
    }
    const unsigned char c = static_cast<unsigned char>(g_pending.front());
    g_pending.remove(0, 1);
    return c;
}

} // namespace r14::os
