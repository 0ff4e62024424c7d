#pragma once
// A failure that leaves the library for a host written in any language.
//
// A C++ exception of the library is caught as std::exception only by a host built with the
// library's own compiler and C++ runtime. On Windows every language (Delphi, C#, Visual Basic,
// C and C++ with __try/__except, Win32's vectored handlers) catches a structured exception
// instead, so there a failure leaves as one of the library's own code with the message among
// its arguments; a C++ host that prefers the C++ exception asks for it in its environment.
// Other systems have no such exception: their hosts catch the C++ exception.
//
// The exception record: the caller's code (the library's is in host/r14quartos.h), not
// continuable, four arguments:
//   [0] the message in UTF-16 (const wchar_t*, NUL-terminated),  [1] its length in UTF-16 units,
//   [2] the message in the 8-bit code page (const char*, NUL-terminated), [3] its length in bytes.

#include <cstddef>

namespace r14::os {

inline constexpr unsigned long kStructuredFailureArguments = 4;

// Whether a failure leaves as the structured exception: on Windows unless the host's
// environment holds R14_HOST_ERRORS=c++ at that moment (set before the process started or by
// the host with SetEnvironmentVariableW); never on other systems.
bool raisesStructuredExceptions();

// Raises `code` with the texts as above. They must outlive the raise: the host
// reads them after its handler has unwound the library's frames. The frames the exception
// leaves through run no destructors, so the caller must hold no object that has one. Only
// where raisesStructuredExceptions() can be true.
[[noreturn]] void raiseStructuredException(unsigned long code, const char16_t* wide, std::size_t wideLength, const char* narrow,
                                           std::size_t narrowLength);

} // namespace r14::os
