#include "platform/os/interrupt_cleanup.h"

#include "platform/os/interrupt_registry.h"
#include "platform/os/windows_support.h"

#include <utility>

namespace r14::os {

namespace {

// Room for names far past MAX_PATH; a longer one is left to the abandoned files' clean-up.
detail::InterruptRegistry<wchar_t, 4096> g_registry;
constexpr UINT kInterruptedStatus = 0xC000013A; // STATUS_CONTROL_C_EXIT
constexpr int kMaxFolders = 64; // as many as the registry holds names

// Ctrl-C, Ctrl-Break, the console window closed, the user logging off or the system shutting
// down: the console's counterparts of SIGINT, SIGTERM and SIGHUP. The handler runs on a thread
// of its own while the program goes on. It then ends the process at once, as a signal does on
// POSIX, with the status an interrupted console program ends with (STATUS_CONTROL_C_EXIT,
// 0xC000013A), rather than hand the event on: the system's own handler may report 0, which a
// script would take for success. A process started with Ctrl-C ignored never receives it here,
// so it stays ignored.
BOOL WINAPI onInterrupt(DWORD)
{
    // A file still open is removed when its last handle closes, which ending the process does.
    // Files first, then the folders among the names (DeleteFileW refuses those), so that a
    // folder its files have left empty goes too.
    const wchar_t* folders[kMaxFolders];
    int folderCount = 0;
    g_registry.runOnInterrupt([&](const wchar_t* name) {
        if (DeleteFileW(name))
            return;
        const DWORD attributes = GetFileAttributesW(name);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
            && folderCount < kMaxFolders)
            folders[folderCount++] = name;
    });
    for (int i = 0; i < folderCount; ++i)
        RemoveDirectoryW(folders[i]);
    TerminateProcess(GetCurrentProcess(), kInterruptedStatus);
    return TRUE;
}

} // namespace

void installInterruptCleanup()
{
    SetConsoleCtrlHandler(onInterrupt, TRUE);
}

RemovedOnInterrupt::RemovedOnInterrupt(const QString& path)
    : m_slot(g_registry.arm(windows::widePath(path)))
{
}

void RemovedOnInterrupt::release()
{
    if (m_slot >= 0)
        g_registry.release(std::exchange(m_slot, -1));
}

void setInterruptAction(InterruptAction action)
{
    g_registry.setAction(action);
}

} // namespace r14::os
