#include "platform/os/module_hooks.h"

namespace r14::os {

namespace {

// The ELF loader runs these while it maps and unmaps the module (dlopen, dlclose, or the
// process's start and exit for a module linked in); no lock keeps start-up from its work.
__attribute__((constructor)) void onModuleLoad()
{
    moduleStarting();
}

__attribute__((destructor)) void onModuleUnload()
{
    moduleUnloading();
}

} // namespace

void ensureModuleStarted()
{
    // Referenced from every export, which also keeps this file and its hooks in the module.
}

bool startsAtLoad()
{
    return true;
}

} // namespace r14::os
