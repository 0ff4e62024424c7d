// A thread that waits for another one's work goes on with its caller's pump: work set aside
// runs on a thread of its own while the pump is called here, both ways of failing pass on only
// once that work has ended, and without a scope nothing changes (the work runs here).

#include "platform/db/while_waiting.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace r14::db::test {

namespace {

struct Stop : std::runtime_error
{
    Stop()
        : std::runtime_error("stopped by the pump")
    {
    }
};

} // namespace

TEST(WhileWaitingTest, WorkSetAsideRunsElsewhereWhileTheInnermostScopePumpsHere)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> outerPumps = 0, innerPumps = 0;
    std::thread::id workedOn;
    WhileWaiting outer([&] { ++outerPumps; });
    {
        WhileWaiting inner([&] {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            ++innerPumps;
        });
        // The work ends only once it has seen the caller pump: a wait that blocked never would.
        WhileWaiting::runAside([&] {
            workedOn = std::this_thread::get_id();
            while (innerPumps < 3)
                QThread::msleep(1);
        });
    }
    EXPECT_NE(workedOn, caller);
    EXPECT_GE(innerPumps.load(), 3);
    EXPECT_EQ(outerPumps.load(), 0) << "the innermost scope pumps";
    WhileWaiting::pump();
    EXPECT_EQ(outerPumps.load(), 1) << "the outer scope is back";
}

TEST(WhileWaitingTest, WhatThePumpOrTheWorkThrowsPassesOnOnceTheWorkHasEnded)
{
    std::atomic<bool> ended = false;
    {
        WhileWaiting pumping([] { throw Stop(); });
        EXPECT_THROW(WhileWaiting::runAside([&] {
                         QThread::msleep(100);
                         ended = true;
                     }),
                     Stop);
        EXPECT_TRUE(ended.load()) << "the work uses the caller's objects: it ends first";
        EXPECT_THROW(WhileWaiting::runAside([] { throw std::logic_error("the work's own fault"); }), std::logic_error);
    }
    // No scope: here, at once.
    std::thread::id workedOn;
    WhileWaiting::runAside([&] { workedOn = std::this_thread::get_id(); });
    EXPECT_EQ(workedOn, std::this_thread::get_id());
    EXPECT_FALSE(WhileWaiting::active());
}

} // namespace r14::db::test
