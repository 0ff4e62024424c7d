#include "platform/os/regex_jit.h"

#include <QByteArray>

namespace r14::os {

void disableUnsafeRegexJit()
{
    // Read by Qt once, at the first expression matched in the process.
    qputenv("QT_ENABLE_REGEXP_JIT", QByteArrayLiteral("0"));
}

} // namespace r14::os
