#include "platform/os/font_folder.h"

#include <QDir>

#include <windows.h>

#include <vector>

namespace r14::os {

QString systemFontFolder()
{
    // %WINDIR%\Fonts: the folder that holds every font installed for all users.
    std::vector<wchar_t> buffer(MAX_PATH);
    UINT n = GetSystemWindowsDirectoryW(buffer.data(), UINT(buffer.size()));
    if (n >= buffer.size()) {
        buffer.resize(n);
        n = GetSystemWindowsDirectoryW(buffer.data(), UINT(buffer.size()));
    }
    if (n == 0 || n >= buffer.size())
        return {};
    return QDir::fromNativeSeparators(QString::fromWCharArray(buffer.data(), int(n))) + QStringLiteral("/Fonts");
}

} // namespace r14::os
