#include "platform/os/file_rights.h"

#include "platform/os/windows_support.h"

#include <QDir>
#include <QFile>

#include <windows.h>

#include <aclapi.h>
#include <fcntl.h>
#include <io.h>
#include <sddl.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

namespace r14::os {

namespace {

using windows::errnoOf;

std::wstring wideName(const QByteArray& name)
{
    return windows::widePath(name);
}

// The allowing kinds of access entry besides the plain one.
bool grantsAccess(BYTE aceType)
{
    switch (aceType) {
    case ACCESS_ALLOWED_COMPOUND_ACE_TYPE:
    case ACCESS_ALLOWED_OBJECT_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE:
        return true;
    default:
        return false;
    }
}

bool isSystemSid(PSID sid)
{
    return IsWellKnownSid(sid, WinLocalSystemSid) || IsWellKnownSid(sid, WinBuiltinAdministratorsSid);
}

// Windows has no mode bits: who else may read or write is what the file's access list (DACL)
// grants to anyone but the file's owner (its owner SID, and OWNER RIGHTS, which stands for it),
// Local System and the Administrators group (who may take any file anyway). What is counted:
// - no DACL at all: everyone may do everything;
// - every allowing entry that applies to the file itself (inherit-only ones only pass on to
//   new children) for any other SID: reading the data (FILE_READ_DATA, GENERIC_READ,
//   GENERIC_ALL) makes othersMayRead; writing or appending the data, changing the list or the
//   owner, or deleting (FILE_WRITE_DATA, FILE_APPEND_DATA, GENERIC_WRITE, GENERIC_ALL,
//   WRITE_DAC, WRITE_OWNER, DELETE) makes othersMayWrite;
// - an allowing entry of a kind not read here (object or callback entries) counts as both;
// - denying entries are not subtracted: a grant that a denial cancels is still refused, which
//   errs on the safe side and is what an installer setting "owner only" never writes.
std::optional<FileRights> rightsOfHandle(HANDLE handle, int& error)
{
    FileRights r;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info)) {
        r.folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        r.regular = !r.folder && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    }
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD status = GetSecurityInfo(handle, SE_FILE_OBJECT,
                                         OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                         &owner, nullptr, &dacl, nullptr, &descriptor);
    if (status != ERROR_SUCCESS) {
        error = errnoOf(status);
        return std::nullopt;
    }
    std::vector<unsigned char> user = windows::processUserSid();
    r.ownedByUser = owner && !user.empty() && EqualSid(owner, user.data());
    r.ownedBySystem = owner && isSystemSid(owner);
    if (!dacl) {
        r.othersMayRead = r.othersMayWrite = true; // no list: everyone may do everything
    } else {
        constexpr DWORD kRead = FILE_READ_DATA | GENERIC_READ | GENERIC_ALL;
        constexpr DWORD kWrite = FILE_WRITE_DATA | FILE_APPEND_DATA | GENERIC_WRITE | GENERIC_ALL
                                 | WRITE_DAC | WRITE_OWNER | DELETE;
        for (DWORD i = 0; i < dacl->AceCount; ++i) {
            void* ace = nullptr;
            if (!GetAce(dacl, i, &ace))
                continue;
            const auto* header = static_cast<ACE_HEADER*>(ace);
            if (header->AceFlags & INHERIT_ONLY_ACE)
                continue;
            if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) {
                if (grantsAccess(header->AceType))
                    r.othersMayRead = r.othersMayWrite = true;
                continue;
            }
            const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
            const PSID sid = const_cast<DWORD*>(&allowed->SidStart);
            if ((owner && EqualSid(sid, owner)) || IsWellKnownSid(sid, WinCreatorOwnerRightsSid)
                || isSystemSid(sid))
                continue;
            r.othersMayRead = r.othersMayRead || (allowed->Mask & kRead);
            r.othersMayWrite = r.othersMayWrite || (allowed->Mask & kWrite);
        }
    }
    // No sticky bit: a folder keeps its entries to their owners when no one else may change it.
    r.entriesKeptByOwner = r.folder && !r.othersMayWrite;
    LocalFree(descriptor);
    error = 0;
    return r;
}

} // namespace

OpenFile openForReading(const QByteArray& name, int& error)
{
    // Binary: the C library must not turn line ends or stop at a Ctrl-Z.
    const int fd = _wopen(wideName(name).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    error = fd < 0 ? errno : 0;
    return OpenFile(fd);
}

OpenFile openForAppending(const QByteArray& name, int& error)
{
    // A new file gets an access list of its own that grants its owner alone, instead of the
    // folder's inherited one.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;FA;;;OW)", SDDL_REVISION_1,
                                                              &descriptor, nullptr)) {
        error = errnoOf(GetLastError());
        return OpenFile();
    }
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    // The last part of the name is opened itself, not what a link leads to; a link is refused.
    const HANDLE handle = CreateFileW(wideName(name).c_str(), FILE_APPEND_DATA | READ_CONTROL,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      &attributes, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    const DWORD openError = GetLastError();
    LocalFree(descriptor);
    if (handle == INVALID_HANDLE_VALUE) {
        error = errnoOf(openError);
        return OpenFile();
    }
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag)
        && (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        CloseHandle(handle);
        error = ELOOP;
        return OpenFile();
    }
    // Binary, so that the entries' line ends reach the file as written.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_APPEND | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        error = EMFILE;
        return OpenFile();
    }
    error = 0;
    return OpenFile(fd);
}

std::optional<FileRights> rightsOf(const QByteArray& name, int& error)
{
    const HANDLE handle = CreateFileW(wideName(name).c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = errnoOf(GetLastError());
        return std::nullopt;
    }
    std::optional<FileRights> rights = rightsOfHandle(handle, error);
    CloseHandle(handle);
    return rights;
}

QByteArray realPathOf(const QByteArray& name)
{
    const HANDLE handle = CreateFileW(wideName(name).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    std::vector<wchar_t> buffer(MAX_PATH);
    DWORD n = GetFinalPathNameByHandleW(handle, buffer.data(), DWORD(buffer.size()), 0);
    if (n >= buffer.size()) {
        buffer.resize(n + 1);
        n = GetFinalPathNameByHandleW(handle, buffer.data(), DWORD(buffer.size()), 0);
    }
    CloseHandle(handle);
    if (n == 0 || n >= buffer.size())
        return {};
    QString path = QString::fromWCharArray(buffer.data(), int(n));
    if (path.startsWith(QLatin1StringView("\\\\?\\UNC\\")))
        path = QLatin1StringView("\\\\") + path.mid(8);
    else if (path.startsWith(QLatin1StringView("\\\\?\\")))
        path = path.mid(4);
    return QFile::encodeName(QDir::fromNativeSeparators(path));
}

void OpenFile::close()
{
    if (m_handle >= 0)
        ::_close(std::exchange(m_handle, -1));
}

std::optional<FileRights> OpenFile::rights(int& error) const
{
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(m_handle));
    if (handle == INVALID_HANDLE_VALUE) {
        error = EBADF;
        return std::nullopt;
    }
    return rightsOfHandle(handle, error);
}

bool OpenFile::write(QByteArrayView bytes, int& error)
{
    const int written = ::_write(m_handle, bytes.data(), unsigned(bytes.size()));
    error = written < 0 ? errno : 0;
    return written == bytes.size();
}

bool OpenFile::readUpTo(qint64 limit, QByteArray& bytes, bool& whole, int& error)
{
    bytes.clear();
    whole = false;
    char chunk[4096];
    // One byte past the limit tells a file that ends there from one that goes on.
    while (bytes.size() <= limit) {
        const unsigned want = unsigned(qMin<qint64>(qint64(sizeof chunk), limit + 1 - bytes.size()));
        const int n = ::_read(m_handle, chunk, want);
        if (n < 0) {
            error = errno;
            return false;
        }
        if (n == 0) {
            whole = true;
            break;
        }
        bytes.append(chunk, n);
    }
    if (bytes.size() > limit)
        bytes.truncate(limit);
    error = 0;
    return true;
}

} // namespace r14::os
