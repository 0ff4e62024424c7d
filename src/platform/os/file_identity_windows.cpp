#include "platform/os/file_identity.h"

#include "platform/os/windows_support.h"

namespace r14::os {

namespace {

struct Identity
{
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
};

// The volume and file index of an open file: what device and inode are on POSIX. A pipe or a
// console has none.
bool identityOf(HANDLE handle, Identity& id)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || GetFileType(handle) != FILE_TYPE_DISK
        || !GetFileInformationByHandle(handle, &info))
        return false;
    id = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return true;
}

// The identity of the file `path` leads to (links followed), opened without any access to
// its data so that no sharing mode of another writer stands in the way.
bool identityOf(const QString& path, Identity& id)
{
    const HANDLE handle = CreateFileW(windows::widePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool known = identityOf(handle, id);
    CloseHandle(handle);
    return known;
}

bool operator==(const Identity& a, const Identity& b)
{
    return a.volume == b.volume && a.indexHigh == b.indexHigh && a.indexLow == b.indexLow;
}

} // namespace

bool standardOutputIs(const QString& path)
{
    Identity out;
    Identity file;
    return identityOf(GetStdHandle(STD_OUTPUT_HANDLE), out) && identityOf(path, file) && out == file;
}

bool isSameFile(const QString& first, const QString& second)
{
    Identity a;
    Identity b;
    return identityOf(first, a) && identityOf(second, b) && a == b;
}

} // namespace r14::os
