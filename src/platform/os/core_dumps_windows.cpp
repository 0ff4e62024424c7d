#include "platform/os/core_dumps.h"

#include "platform/os/windows_support.h"

#include <aclapi.h>
#include <sddl.h>

namespace r14::os {

namespace {

// A crash that reaches the top ends the process on the spot: the system's default filter,
// which hands the process to Windows Error Reporting (and so to a crash dump, when the
// machine collects them), never runs. The exit code is the exception's code, as it would be.
LONG WINAPI endWithoutReport(EXCEPTION_POINTERS* exception)
{
    TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
    return EXCEPTION_CONTINUE_SEARCH;
}

// The process object's access list: its user may wait for it, ask its name and end it, but
// not read or write its memory nor debug it; Local System keeps full access. The process's
// own handle to itself keeps every right.
bool closeMemoryToOtherProcesses()
{
    const std::wstring user = windows::processUserSidText();
    if (user.empty())
        return false;
    // SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE
    const std::wstring sddl = L"D:P(A;;0x101001;;;" + user + L")(A;;GA;;;SY)";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                              &descriptor, nullptr))
        return false;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL dacl = nullptr;
    bool done = GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted) && present
        && SetSecurityInfo(GetCurrentProcess(), SE_KERNEL_OBJECT,
                           DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                           nullptr, nullptr, dacl, nullptr)
               == ERROR_SUCCESS;
    LocalFree(descriptor);
    return done;
}

} // namespace

bool refuseCoreDumps()
{
    // Windows writes no core files; what stands for them is the crash dump that Windows Error
    // Reporting takes of a crashed process, and reading the memory of a running one
    // (ReadProcessMemory, a debugger attaching), which by default any process of the same
    // user may do. Both are closed here.
    SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(endWithoutReport);
    return closeMemoryToOtherProcesses();
}

} // namespace r14::os
