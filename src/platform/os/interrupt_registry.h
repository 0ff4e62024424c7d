#pragma once
// The files an interrupt removes and the action it runs (interrupt_cleanup.h), kept where an
// interrupt's handler reads them without a lock: a signal handler on POSIX, the console's
// handler thread on Windows. Each system's file keeps one registry of its own kind of name.
//
// A slot is free, being filled or armed. The handler reads only armed slots; a name is
// written before its slot is armed, so the handler never sees half of one.

#include "platform/os/interrupt_cleanup.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace r14::os::detail {

template <typename Char, std::size_t MaxName>
class InterruptRegistry
{
public:
    // A slot holding `name` until release(); -1 when the name is too long or no slot is free
    // (the file is then left for the next writer's clean-up of abandoned temporaries).
    int arm(std::basic_string_view<Char> name)
    {
        if (name.size() >= MaxName)
            return -1;
        for (int i = 0; i < kSlots; ++i) {
            int expected = Free;
            if (!m_slots[i].state.compare_exchange_strong(expected, Filling, std::memory_order_acquire))
                continue;
            std::memcpy(m_slots[i].name, name.data(), name.size() * sizeof(Char));
            m_slots[i].name[name.size()] = Char(0);
            m_slots[i].state.store(Armed, std::memory_order_release);
            return i;
        }
        return -1;
    }

    void release(int slot) { m_slots[slot].state.store(Free, std::memory_order_release); }

    void setAction(InterruptAction action) { m_action.store(action, std::memory_order_release); }

    // On the interrupt: `remove` of every armed name, then the action.
    template <typename Remove>
    void runOnInterrupt(Remove remove)
    {
        for (Slot& slot : m_slots)
            if (slot.state.load(std::memory_order_acquire) == Armed)
                remove(slot.name);
        if (const InterruptAction action = m_action.load(std::memory_order_acquire))
            action();
    }

private:
    enum SlotState : int
    {
        Free,
        Filling,
        Armed
    };

    struct Slot
    {
        std::atomic<int> state{Free};
        Char name[MaxName];
    };

    static constexpr int kSlots = 64;
    Slot m_slots[kSlots];
    std::atomic<InterruptAction> m_action{nullptr};
};

} // namespace r14::os::detail
