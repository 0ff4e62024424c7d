#include "platform/os/file_replacement.h"

#include "platform/os/windows_support.h"

#include <aclapi.h>
#include <fcntl.h>
#include <io.h>
#include <sddl.h>

#include <cerrno>
#include <string>

namespace r14::os {

using windows::errnoOf;
using windows::widePath;

FileKind fileKindOf(const QString& path)
{
    // Opened without access to the data, so that another writer's sharing mode does not stand
    // in the way; a device name (NUL, COM1) opens as the device.
    const HANDLE handle = CreateFileW(widePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                || error == ERROR_INVALID_NAME
            ? FileKind::Missing
            : FileKind::Other;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool regular = GetFileType(handle) == FILE_TYPE_DISK
        && GetFileInformationByHandle(handle, &info)
        && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    CloseHandle(handle);
    return regular ? FileKind::Regular : FileKind::Other;
}

namespace {

// The security descriptor a file that replaces `replaced` is created with: the replaced file's
// access list, as a new version of the same file keeps it (as ReplaceFileW would carry it
// over, which not every implementation does), else one that grants the process's user alone.
// Null when a new file is to inherit its folder's.
PSECURITY_DESCRIPTOR descriptorFor(const QString& replaced)
{
    if (replaced.isEmpty() || fileKindOf(replaced) != FileKind::Regular)
        return nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    PACL dacl = nullptr;
    if (GetNamedSecurityInfoW(widePath(replaced).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, &dacl, nullptr, &descriptor)
            == ERROR_SUCCESS
        && dacl)
        return descriptor;
    if (descriptor)
        LocalFree(descriptor);
    descriptor = nullptr;
    // The user's own SID rather than OWNER RIGHTS: every implementation maps it to the owner.
    const std::wstring user = windows::processUserSidText();
    if (user.empty())
        return nullptr;
    const std::wstring sddl = L"D:P(A;;FA;;;" + user + L")";
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                              &descriptor, nullptr))
        return nullptr;
    return descriptor;
}

} // namespace

int createNewFile(const QString& path, const QString& replaced, int& error)
{
    PSECURITY_DESCRIPTOR descriptor = descriptorFor(replaced);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    // Shared for writing and deleting: writers that open the file by its name (SQLite, the
    // spreadsheet library) write into it, and the interrupt clean-up may remove it while open.
    const HANDLE handle = CreateFileW(widePath(path).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      descriptor ? &attributes : nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD createError = GetLastError();
    if (descriptor)
        LocalFree(descriptor);
    if (handle == INVALID_HANDLE_VALUE) {
        error = errnoOf(createError);
        return -1;
    }
    // Binary: the bytes reach the file as written, no line ends turned.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        DeleteFileW(widePath(path).c_str());
        error = EMFILE;
        return -1;
    }
    error = 0;
    return fd;
}

bool syncToDisk(int fd, int& error)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) {
        error = EBADF;
        return false;
    }
    if (!FlushFileBuffers(handle)) {
        error = errnoOf(GetLastError());
        return false;
    }
    error = 0;
    return true;
}

bool closeFile(int fd, int& error)
{
    const bool closed = ::_close(fd) == 0;
    error = closed ? 0 : errno;
    return closed;
}

bool replaceFile(const QString& temporary, const QString& target, int& error)
{
    const std::wstring from = widePath(temporary);
    const std::wstring to = widePath(target);
    // ReplaceFileW keeps the replaced file's access list, attributes and creation time, as a
    // file edited in place would; without a backup name, any failure leaves the replaced file
    // where and as it was. (Its write-through flag is documented as unsupported: the data were
    // flushed before.) A target that does not exist, or no longer does, is made by a move
    // that returns only once it is on the disk.
    if (fileKindOf(target) == FileKind::Regular) {
        if (ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                         nullptr, nullptr)) {
            error = 0;
            return true;
        }
        const DWORD replaceError = GetLastError();
        if (replaceError != ERROR_FILE_NOT_FOUND) {
            error = errnoOf(replaceError);
            return false;
        }
    }
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = errnoOf(GetLastError());
        return false;
    }
    error = 0;
    return true;
}

void removeFile(const QString& path)
{
    DeleteFileW(widePath(path).c_str());
}

} // namespace r14::os
