#include "platform/os/interrupt_cleanup.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

#include <signal.h>
#include <unistd.h>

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

struct Slot
{
    std::atomic<int> state{Free};
    char path[PATH_MAX];
};

constexpr int kSlots = 64;
Slot g_slots[kSlots];
std::atomic<InterruptAction> g_action{nullptr};

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void onInterrupt(int signal)
{
    const int savedErrno = errno;
    for (Slot& slot : g_slots)
        if (slot.state.load(std::memory_order_acquire) == Armed)
            ::unlink(slot.path);
    if (const InterruptAction action = g_action.load(std::memory_order_acquire))
        action();
    errno = savedErrno;
    // SA_RESETHAND has put the default action back and SA_NODEFER left the signal unblocked:
    // the process now dies of it, as it would have without this handler.
    ::raise(signal);
}

} // namespace

void installInterruptCleanup()
{
    for (const int signal : kSignals) {
        struct sigaction old
        {
        };
        if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
            continue;
        struct sigaction action
        {
        };
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        ::sigaction(signal, &action, nullptr);
    }
}

RemovedOnInterrupt::RemovedOnInterrupt(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.size() >= PATH_MAX)
        return;
    for (int i = 0; i < kSlots; ++i) {
        int expected = Free;
        if (!g_slots[i].state.compare_exchange_strong(expected, Filling, std::memory_order_acquire))
            continue;
        std::memcpy(g_slots[i].path, bytes.constData(), size_t(bytes.size()) + 1);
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
