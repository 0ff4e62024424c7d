#pragma once
// The system's own text for a C library error number (errno), safe to call from any thread.

#include <QString>

namespace r14::os {

QString errnoText(int errnoValue);

} // namespace r14::os
