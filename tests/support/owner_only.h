#pragma once
// A file readable and writable by its owner alone, as an installer leaves a secret: mode 0600
// on POSIX; on Windows an access list of its own that grants the owner alone (a new file
// otherwise inherits its folder's, which grants others too).

#include <QString>

namespace r14::test {

// False when the system refuses.
bool makeOwnerOnly(const QString& path);

} // namespace r14::test
