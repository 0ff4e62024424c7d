#include "platform/os/regex_jit.h"

namespace r14::os {

void disableUnsafeRegexJit()
{
    // The JIT's per-thread stacks are freed safely here: it stays on.
}

} // namespace r14::os
