#include "platform/os/module_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <windows.h>

#include <vector>

namespace r14::os {

namespace {

// The module holding `address`, without taking a reference on it (or with a pin).
HMODULE moduleAt(const void* address, DWORD extraFlags)
{
    HMODULE module = nullptr;
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | extraFlags;
    if (!GetModuleHandleExW(flags, static_cast<LPCWSTR>(address), &module))
        return nullptr;
    return module;
}

} // namespace

QByteArray modulePath(const void* address)
{
    const HMODULE module = moduleAt(address, GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT);
    if (!module)
        return {};
    // The path may be longer than MAX_PATH: grow the buffer until it fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(module, buffer.data(), DWORD(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size()) {
            // As the system's bytes for Qt: QFile::encodeName is UTF-8 on Windows, and
            // QFile::decodeName reads it back to the same wide path.
            const QString file = QDir::fromNativeSeparators(QString::fromWCharArray(buffer.data(), int(n)));
            const QString real = QFileInfo(file).canonicalFilePath();
            return QFile::encodeName(real.isEmpty() ? file : real);
        }
        buffer.resize(buffer.size() * 2);
    }
}

void keepModuleLoaded(const void* address)
{
    // A pinned module stays loaded until the process ends, whatever FreeLibrary is called.
    moduleAt(address, GET_MODULE_HANDLE_EX_FLAG_PIN);
}

bool releasesAtUnload()
{
    return false;
}

} // namespace r14::os
