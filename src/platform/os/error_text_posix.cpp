#include "platform/os/error_text.h"

#include <cstring>

namespace r14::os {

QString errnoText(int errnoValue)
{
    char buffer[256];
    // GNU strerror_r: the text may be a static string rather than the buffer.
    return QString::fromLocal8Bit(strerror_r(errnoValue, buffer, sizeof buffer));
}

} // namespace r14::os
