/*
 * Replaces a file's access rights with rights for its owner alone, through permission bits or a
 * Windows access list.
 */
#include "support/owner_only.h"

#include <QFile>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <QDir>

#include <windows.h>
#include <sddl.h>
#endif

namespace r14::test {

#ifndef Q_OS_WIN

bool makeOwnerOnly(const QString& path)
{
    // Sets the whole permission set, so group and other bits are cleared.
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

#else

bool makeOwnerOnly(const QString& path)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;FA;;;OW)", SDDL_REVISION_1, &descriptor,
                                                              nullptr))
        return false;
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    const bool set = SetFileSecurityW(name.c_str(), DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                      descriptor);
    // The conversion allocated the descriptor, so it is freed here whether or not the call above
    // succeeded.
    LocalFree(descriptor);
    return set;
}

#endif

} // namespace r14::test
