#include "platform/os/interrupt_cleanup.h"

#include "platform/os/interrupt_registry.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <utility>

#include <signal.h>
#include <unistd.h>

namespace r14::os {

namespace {

detail::InterruptRegistry<char, PATH_MAX> g_registry;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kMaxFolders = 64; // as many as the registry holds names

extern "C" void onInterrupt(int signal)
{
    const int savedErrno = errno;
    // Files first, then the folders among the names (unlink refuses those), so that a folder
    // its files have left empty goes too.
    const char* folders[kMaxFolders];
    int folderCount = 0;
    g_registry.runOnInterrupt([&](const char* name) {
        if (::unlink(name) != 0 && (errno == EISDIR || errno == EPERM) && folderCount < kMaxFolders)
            folders[folderCount++] = name;
    });
    for (int i = 0; i < folderCount; ++i)
        ::rmdir(folders[i]);
    errno = savedErrno;
    // SA_RESETHAND has put the default action back and SA_NODEFER left the signal unblocked:
    // the process now dies of it, as it would have without this handler.
    ::raise(signal);
}

} // namespace

void installInterruptCleanup()
{
    for (const int signal : kSignals) {
        struct sigaction old
        {
        };
        if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
            continue;
        struct sigaction action
        {
        };
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        ::sigaction(signal, &action, nullptr);
    }
}

RemovedOnInterrupt::RemovedOnInterrupt(const QString& path)
    : m_slot(g_registry.arm(QFile::encodeName(path).toStdString()))
{
}

void RemovedOnInterrupt::release()
{
    if (m_slot >= 0)
        g_registry.release(std::exchange(m_slot, -1));
}

void setInterruptAction(InterruptAction action)
{
    g_registry.setAction(action);
}

} // namespace r14::os
