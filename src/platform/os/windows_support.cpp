/*
 * Converts paths, the process user's identity and system errors for Windows file code. The SID
 * text and the ownership check both start from processUserSid(), which reads the token afresh on
 * each call; when it comes back empty they give an empty text and false.
 */
#include "platform/os/windows_support.h"

#include <QDir>
#include <QFile>

#include <aclapi.h>
#include <sddl.h>

#include <cerrno>

namespace r14::os::windows {

std::wstring widePath(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

std::wstring widePath(const QByteArray& name)
{
    return widePath(QFile::decodeName(name));
}

std::vector<unsigned char> processUserSid()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    // This call has no buffer and only fetches the needed size; if size stays 0, the check below
    // gives an empty result.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    const bool ok = size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    CloseHandle(token);
    if (!ok)
        return {};
    // User.Sid points into buffer, so the SID is copied out to outlive it.
    const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    std::vector<unsigned char> copy(GetLengthSid(sid));
    CopySid(DWORD(copy.size()), copy.data(), sid);
    return copy;
}

std::wstring processUserSidText()
{
    std::vector<unsigned char> user = processUserSid();
    LPWSTR text = nullptr;
    if (user.empty() || !ConvertSidToStringSidW(user.data(), &text))
        return {};
    std::wstring copy(text);
    LocalFree(text);
    return copy;
}

bool ownedByProcessUser(HANDLE handle)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                        nullptr, nullptr, &descriptor)
        != ERROR_SUCCESS)
        return false;
    std::vector<unsigned char> user = processUserSid();
    // owner points into descriptor, so it must be compared before LocalFree.
    const bool ours = owner && !user.empty() && EqualSid(owner, user.data());
    LocalFree(descriptor);
    return ours;
}

int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return ENOENT;
    // A file another process holds open or locked thus looks like one without permission: both
    // give EACCES.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    // Codes not listed end up as EIO, including ERROR_SUCCESS, so call this only after a failure.
    default:
        return EIO;
    }
}

} // namespace r14::os::windows
