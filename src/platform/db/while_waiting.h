#pragma once
// A thread that waits for work done on another one (rows a second session reads, a sort on a
// worker) goes on meanwhile with what its caller must keep doing: a window repaints while the
// data it asked for is awaited. The caller says what that is for as long as a scope lasts; the
// data layer's waits then call it every kInterval until the work is done.
//
//     WhileWaiting pumping([&] { work.step(); });   // the window's events, "Cancelar"
//     ... dataset.sort(keys), background.takeRows(0, rows) ...
//
// Without a WhileWaiting on the thread a wait just blocks, as before. What the pump throws
// ends the wait and passes on to the waiter's caller: work running elsewhere is then stopped
// or waited for by its owner, as on any other error. Scopes nest; the innermost one pumps.
// Not supported: a pump that waits itself (it runs inside the wait).

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace r14::db {

class WhileWaiting
{
public:
    using Pump = std::function<void()>;

    explicit WhileWaiting(Pump pump);
    ~WhileWaiting();
    WhileWaiting(const WhileWaiting&) = delete;
    WhileWaiting& operator=(const WhileWaiting&) = delete;

    // Whether a wait on this thread pumps.
    static bool active();
    // The innermost scope's pump, if any.
    static void pump();

    // cv.wait(lock, ready), pumping every kInterval with the lock released.
    template <class Ready>
    static void wait(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, Ready ready)
    {
        if (!active()) {
            cv.wait(lock, ready);
            return;
        }
        while (!cv.wait_for(lock, kInterval, ready)) {
            lock.unlock();
            pump();
            lock.lock();
        }
    }

    // Runs `work` on a thread of its own while this one pumps, when a scope is active (else, or
    // when no thread can be had, here). Returns when the work is done, also when the pump threw;
    // then rethrows what the work or, first, the pump threw. `work` must not use this thread's
    // objects that the pump may touch.
    static void runAside(const std::function<void()>& work);

    static constexpr std::chrono::milliseconds kInterval{20};

private:
    Pump m_pump;
    WhileWaiting* m_outer;
};

} // namespace r14::db
