#include "platform/db/while_waiting.h"

#include <exception>
#include <system_error>
#include <thread>

namespace r14::db {

namespace {

// A plain pointer: nothing to destroy when a thread ends, so no exit handler keeps the library
// mapped.
thread_local WhileWaiting* innermost = nullptr;

} // namespace

WhileWaiting::WhileWaiting(Pump pump)
    : m_pump(std::move(pump))
    , m_outer(innermost)
{
    innermost = this;
}

WhileWaiting::~WhileWaiting()
{
    innermost = m_outer;
}

bool WhileWaiting::active()
{
    return innermost && innermost->m_pump;
}

void WhileWaiting::pump()
{
    if (active())
        innermost->m_pump();
}

void WhileWaiting::runAside(const std::function<void()>& work)
{
    if (!active()) {
        work();
        return;
    }
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    std::exception_ptr failure;
    std::thread worker;
    try {
        worker = std::thread([&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            {
                const std::lock_guard lock(mutex);
                done = true;
            }
            doneChanged.notify_all();
        });
    } catch (const std::system_error&) {
        work();
        return;
    }
    std::exception_ptr pumpFailure;
    {
        std::unique_lock lock(mutex);
        try {
            wait(doneChanged, lock, [&] { return done; });
        } catch (...) {
            pumpFailure = std::current_exception();
        }
    }
    // The work uses the caller's objects: it ends before anything unwinds.
    worker.join();
    if (pumpFailure)
        std::rethrow_exception(pumpFailure);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace r14::db
