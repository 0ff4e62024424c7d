#include "platform/os/structured_exception.h"

#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <iterator>

namespace r14::os {

bool raisesStructuredExceptions()
{
    // Read from the process's own block, not the C runtime's copy, so that a host of any
    // language can set it with SetEnvironmentVariableW while it runs.
    wchar_t value[8] = {};
    const DWORD length = GetEnvironmentVariableW(L"R14_HOST_ERRORS", value, DWORD(std::size(value)));
    return !(length == 3 && _wcsicmp(value, L"c++") == 0);
}

void raiseStructuredException(unsigned long code, const char16_t* wide, std::size_t wideLength, const char* narrow,
                              std::size_t narrowLength)
{
    const ULONG_PTR arguments[kStructuredFailureArguments] = {reinterpret_cast<ULONG_PTR>(wide), ULONG_PTR(wideLength),
                                                        reinterpret_cast<ULONG_PTR>(narrow), ULONG_PTR(narrowLength)};
    RaiseException(DWORD(code), EXCEPTION_NONCONTINUABLE, kStructuredFailureArguments, arguments);
    std::abort(); // a non-continuable exception never returns here
}

} // namespace r14::os
