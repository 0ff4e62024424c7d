#include "platform/os/structured_exception.h"

#include <cstdlib>

namespace r14::os {

bool raisesStructuredExceptions()
{
    return false;
}

void raiseStructuredException(unsigned long, const char16_t*, std::size_t, const char*, std::size_t)
{
    std::abort(); // unreachable: nothing raises one where raisesStructuredExceptions() is false
}

} // namespace r14::os
