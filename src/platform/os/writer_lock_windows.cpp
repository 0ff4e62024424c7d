#include "platform/os/writer_lock.h"

#include "platform/os/windows_support.h"

#include <io.h>

namespace r14::os {

namespace {

// Windows locks byte ranges, and a locked range refuses other handles' reads and writes. The
// writer's lock covers one byte far past any file's end, where no writer of the file (SQLite,
// whose own locks lie at 1 GiB, the spreadsheet library) ever reads or writes.
constexpr DWORD kLockOffsetHigh = 0x40000000;

bool lockWriterByte(HANDLE handle)
{
    OVERLAPPED at{};
    at.OffsetHigh = kLockOffsetHigh;
    return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}

FILETIME now()
{
    FILETIME t{};
    GetSystemTimePreciseAsFileTime(&t);
    return t;
}

// When this program (or the library holding this code) was loaded: a temporary file changed
// since may belong to a writer that started with it and has not taken its lock yet.
const FILETIME g_loaded = now();

} // namespace

bool holdWriterLock(int fd)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    return handle != INVALID_HANDLE_VALUE && lockWriterByte(handle);
}

bool removeIfAbandoned(const QString& path)
{
    // The file itself, not what a link leads to; opened for deleting, so the file removed is
    // the one checked even if another takes its name in between.
    const HANDLE handle = CreateFileW(windows::widePath(path).c_str(), GENERIC_READ | DELETE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    bool removed = false;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info)
        && (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0
        && windows::ownedByProcessUser(handle)
        && CompareFileTime(&info.ftLastWriteTime, &g_loaded) < 0 && lockWriterByte(handle)) {
        FILE_DISPOSITION_INFO disposition{TRUE};
        removed = SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                             sizeof disposition)
            != 0;
    }
    // Closing drops the lock and, with the disposition set, removes the file.
    CloseHandle(handle);
    return removed;
}

} // namespace r14::os
