#include "platform/os/module_path.h"

namespace r14::os {

// Both systems' paths come with "/" (the Windows one is written so); a root keeps its
// separator: "/" on POSIX, "C:/" on Windows.
QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {};
    if (slash == 0)
        return QByteArray("/");
    if (slash == 2 && path.at(1) == ':')
        return path.left(3);
    return path.left(slash);
}

} // namespace r14::os
