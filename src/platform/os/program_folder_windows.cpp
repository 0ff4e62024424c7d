#include "platform/os/program_folder.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <vector>

namespace r14::os {

QString programFolder()
{
    // The path may be longer than MAX_PATH: grow the buffer until it fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size()) {
            const QString file = QDir::fromNativeSeparators(QString::fromWCharArray(buffer.data(), int(n)));
            return QFileInfo(file).absolutePath();
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace r14::os
