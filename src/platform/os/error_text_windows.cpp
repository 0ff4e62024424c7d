/*
 * Words an errno value in a buffer of the calling thread's own, falling back to the bare number.
 */
#include "platform/os/error_text.h"

#include <cstring>

namespace r14::os {

QString errnoText(int errnoValue)
{
    char buffer[256];
    if (strerror_s(buffer, sizeof buffer, errnoValue) != 0)
        return QStringLiteral("error %1").arg(errnoValue);
    return QString::fromLocal8Bit(buffer);
}

} // namespace r14::os
