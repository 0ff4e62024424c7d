#include "platform/os/interrupt_cleanup.h"

#include "platform/os/windows_support.h"

#include <atomic>
#include <cstring>

namespace r14::os {

namespace {

// A slot is free, being filled or armed. The handler reads only armed slots; a path is
// written before its slot is armed, so the handler never sees half of one.
enum SlotState : int
{
    Free,
    Filling,
    Armed
};

// Room for names far past MAX_PATH; a longer one is left to the abandoned files' clean-up.
constexpr size_t kMaxPath = 4096;

struct Slot
{
    std::atomic<int> state{Free};
    wchar_t path[kMaxPath];
};

constexpr int kSlots = 64;
constexpr UINT kInterruptedStatus = 0xC000013A; // STATUS_CONTROL_C_EXIT
Slot g_slots[kSlots];
std::atomic<InterruptAction> g_action{nullptr};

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
    for (Slot& slot : g_slots)
        if (slot.state.load(std::memory_order_acquire) == Armed)
            DeleteFileW(slot.path);
    if (const InterruptAction action = g_action.load(std::memory_order_acquire))
        action();
    TerminateProcess(GetCurrentProcess(), kInterruptedStatus);
    return TRUE;
}

} // namespace

void installInterruptCleanup()
{
    SetConsoleCtrlHandler(onInterrupt, TRUE);
}

RemovedOnInterrupt::RemovedOnInterrupt(const QString& path)
{
    const std::wstring wide = windows::widePath(path);
    if (wide.size() >= kMaxPath)
        return;
    for (int i = 0; i < kSlots; ++i) {
        int expected = Free;
        if (!g_slots[i].state.compare_exchange_strong(expected, Filling, std::memory_order_acquire))
            continue;
        std::memcpy(g_slots[i].path, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
        g_slots[i].state.store(Armed, std::memory_order_release);
        m_slot = i;
        return;
    }
}

void RemovedOnInterrupt::release()
{
    if (m_slot < 0)
        return;
    g_slots[m_slot].state.store(Free, std::memory_order_release);
    m_slot = -1;
}

void setInterruptAction(InterruptAction action)
{
    g_action.store(action, std::memory_order_release);
}

} // namespace r14::os
