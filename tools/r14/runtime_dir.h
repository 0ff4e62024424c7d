#pragma once
// Qt's GUI programs want a per-user runtime folder (XDG_RUNTIME_DIR) and warn on every run
// where the session has none (a cron job, a container, su). r14 then makes a private one for
// the run: a new folder only its user may enter, removed at exit and by an interrupt (SIGINT,
// SIGTERM, SIGHUP). A runtime folder already set is used as it is. The library itself never
// touches its host's environment.

#include "platform/os/interrupt_cleanup.h"

#include <QTemporaryDir>

#include <memory>

namespace r14::tool {

class PrivateRuntimeDir
{
public:
    PrivateRuntimeDir();
    ~PrivateRuntimeDir();
    PrivateRuntimeDir(const PrivateRuntimeDir&) = delete;
    PrivateRuntimeDir& operator=(const PrivateRuntimeDir&) = delete;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Released before the folder's own removal at exit.
    std::unique_ptr<r14::os::RemovedOnInterrupt> m_removedOnInterrupt;
};

} // namespace r14::tool
