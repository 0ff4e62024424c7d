// The module's start-up hook: run once, by the loader where it may, else by the first call,
// however many threads make that call together. This program is the module here: it defines
// the hooks as the library does.
#include "platform/os/module_hooks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_starts{0};

} // namespace

namespace r14::os {

void moduleStarting()
{
    ++g_starts;
}

void moduleUnloading() {}

} // namespace r14::os

namespace {

TEST(ModuleHooks, StartUpRunsOnceWhetherTheLoaderOrTheFirstCallRunsIt)
{
    // Before any call: done by the loader where it runs start-up, not yet elsewhere.
    EXPECT_EQ(g_starts.load(), r14::os::startsAtLoad() ? 1 : 0);

    std::vector<std::thread> callers;
    for (int i = 0; i < 8; ++i)
        callers.emplace_back([] { r14::os::ensureModuleStarted(); });
    for (std::thread& caller : callers)
        caller.join();
    r14::os::ensureModuleStarted();

    EXPECT_EQ(g_starts.load(), 1);
}

} // namespace
