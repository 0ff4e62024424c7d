#include "platform/os/terminal.h"

#include <io.h>

namespace r14::os {

bool standardErrorIsTerminal()
{
    // A console, not a pipe or a file: _isatty is true for character devices, which a
    // redirection to NUL also is, but nobody watches NUL.
    return _isatty(2) != 0;
}

} // namespace r14::os
