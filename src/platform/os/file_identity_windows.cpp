#include "platform/os/file_identity.h"

#include "platform/os/windows_support.h"

#include <cstring>

namespace r14::os {

namespace {

// A file's identity, as far as the system tells it: FILE_ID_INFO (the 64-bit volume serial
// and the 128-bit file id of ReFS and NTFS), else the 32-bit volume serial and 64-bit index of
// BY_HANDLE_FILE_INFORMATION (older file systems). A pipe or a console has neither.
struct Identity
{
    bool hasId = false;
    FILE_ID_INFO id{};
    bool hasIndex = false;
    BY_HANDLE_FILE_INFORMATION index{};
};

Identity identityOf(HANDLE handle)
{
    Identity i;
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || GetFileType(handle) != FILE_TYPE_DISK)
        return i;
    i.hasId = GetFileInformationByHandleEx(handle, FileIdInfo, &i.id, sizeof i.id) != 0;
    i.hasIndex = GetFileInformationByHandle(handle, &i.index) != 0;
    return i;
}

// The identity of the file `path` leads to (links followed), opened without any access to
// its data so that no sharing mode of another writer stands in the way.
Identity identityOf(const QString& path)
{
    const HANDLE handle = CreateFileW(windows::widePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    const Identity i = identityOf(handle);
    CloseHandle(handle);
    return i;
}

// Compared in the form both handles gave (a handle inherited as standard output may answer
// only one of the two queries, as under Wine).
bool operator==(const Identity& a, const Identity& b)
{
    if (a.hasId && b.hasId)
        return a.id.VolumeSerialNumber == b.id.VolumeSerialNumber
            && std::memcmp(&a.id.FileId, &b.id.FileId, sizeof a.id.FileId) == 0;
    if (a.hasIndex && b.hasIndex)
        return a.index.dwVolumeSerialNumber == b.index.dwVolumeSerialNumber
            && a.index.nFileIndexHigh == b.index.nFileIndexHigh
            && a.index.nFileIndexLow == b.index.nFileIndexLow;
    return false;
}

} // namespace

bool standardOutputIs(const QString& path)
{
    return identityOf(GetStdHandle(STD_OUTPUT_HANDLE)) == identityOf(path);
}

bool isSameFile(const QString& first, const QString& second)
{
    return identityOf(first) == identityOf(second);
}

} // namespace r14::os
