#include "host_loader.h"

#include "host/r14quartos.h"

#include <windows.h>
#include <excpt.h>
#include <psapi.h>

#include <cstdlib>


namespace host_program {

namespace {

std::wstring wide(const std::string& utf8)
{
    std::wstring text(std::size_t(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(), int(text.size()));
    return text;
}

std::string utf8(const wchar_t* text, std::size_t length)
{
    std::string bytes(std::size_t(WideCharToMultiByte(CP_UTF8, 0, text, int(length), nullptr, 0, nullptr, nullptr)),
                      '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, int(length), bytes.data(), int(bytes.size()), nullptr, nullptr);
    return bytes;
}

std::string systemError()
{
    wchar_t* text = nullptr;
    const DWORD code = GetLastError();
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = length ? utf8(text, length) : "error " + std::to_string(code);
    LocalFree(text);
    return reason;
}

// What the filter saw on this thread (a guarded call may run inside another thread's);
// read after the handler unwound the library's frames, as a host of another language reads
// the exception object in its handler.
thread_local volatile bool g_caught = false;
thread_local EXCEPTION_RECORD g_record;

} // namespace

} // namespace host_program

// The filter of the guarded region below, as __C_specific_handler calls it: only the
// library's own code is taken; everything else (a C++ exception too) goes on searching.
extern "C" LONG r14HostProgramFilter(EXCEPTION_POINTERS* pointers, void* /*frame*/)
{
    if (pointers->ExceptionRecord->ExceptionCode != R14QUARTOS_FAILURE_CODE)
        return EXCEPTION_CONTINUE_SEARCH;
    host_program::g_record = *pointers->ExceptionRecord;
    host_program::g_caught = true;
    return EXCEPTION_EXECUTE_HANDLER;
}

namespace host_program {

namespace {

// mingw's equivalent of __try/__except: a scope of __C_specific_handler around the call.
// The region's labels exist once per file, hence a function of its own that is never inlined
// or copied; it holds nothing that needs a destructor, since the handler only jumps here.
[[gnu::noinline, gnu::noclone]] bool guardedCall(void (*call)(void*), void* context)
{
    g_caught = false;
    __try1(r14HostProgramFilter)
    asm volatile("" ::: "memory");
    call(context);
    asm volatile("" ::: "memory");
    __except1
    asm volatile("" ::: "memory");
    return g_caught;
}

} // namespace

void* loadLibrary(const std::string& path, std::string& error)
{
    HMODULE module = LoadLibraryW(wide(path).c_str());
    if (!module)
        error = systemError();
    return reinterpret_cast<void*>(module);
}

void* findExport(void* library, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

bool unloadLibrary(void* library, std::string& error)
{
    if (FreeLibrary(static_cast<HMODULE>(library)))
        return true;
    error = systemError();
    return false;
}

bool stillLoaded(const std::string& path)
{
    return GetModuleHandleW(wide(path).c_str()) != nullptr;
}

bool callCatchingStructured(void (*call)(void*), void* context, StructuredFailure& failure)
{
    if (!guardedCall(call, context))
        return false;
    const EXCEPTION_RECORD& record = g_record;
    failure.code = record.ExceptionCode;
    failure.arguments = record.NumberParameters;
    if (record.NumberParameters >= 4) {
        failure.message = utf8(reinterpret_cast<const wchar_t*>(record.ExceptionInformation[0]),
                               std::size_t(record.ExceptionInformation[1]));
        failure.codePage.assign(reinterpret_cast<const char*>(record.ExceptionInformation[2]),
                                std::size_t(record.ExceptionInformation[3]));
    }
    return true;
}

void prepareProcess()
{
    // Qt reads it once, at the first expression matched in the process.
    _putenv("QT_ENABLE_REGEXP_JIT=0");
}

long residentKilobytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return long(counters.WorkingSetSize / 1024);
}

bool changeToRootFolder()
{
    return SetCurrentDirectoryW(L"\\") != 0;
}

} // namespace host_program
