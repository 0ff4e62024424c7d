/*
 * Turns program names and drive-letter paths into forms a Unix program started under Wine can use;
 * what cannot be translated comes back unchanged.
 */
#include "support/build_machine_tool.h"

#include <QFile>
#include <QRegularExpression>
#include <QDir>

#include <windows.h>

namespace r14::test {

namespace {

// Wine's own export for the Unix name of a Windows path; allocated on the process heap.
using UnixFileNameFn = char* (*)(const wchar_t*);

UnixFileNameFn unixFileName()
{
    // Looked up at run time, once, because only Wine exports it; on Windows itself the result is
    // null.
    static const auto fn = reinterpret_cast<UnixFileNameFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    return fn;
}

QString unixPath(const QString& path)
{
    const UnixFileNameFn toUnix = unixFileName();
    if (!toUnix)
        return path;
    char* name = toUnix(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()));
    if (!name)
        return path;
    // Copied before the buffer is freed on the next line.
    const QString result = QString::fromUtf8(name);
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

} // namespace

QString buildMachineProgram(const QString& name)
{
    for (const char* folder : {"/usr/bin/", "/bin/"}) {
        const QString path = QString::fromLatin1(folder) + name;
        if (QFile::exists(path))
            return path;
    }
    return name;
}

QStringList buildMachineArguments(const QStringList& args)
{
    // Matches only a drive path at the start: C:/a.pdf is mapped, while -r and out.pdf pass as
    // they are.
    static const QRegularExpression absolute(QStringLiteral("^[A-Za-z]:[/\\\\]"));
    QStringList mapped;
    for (const QString& arg : args)
        mapped << (absolute.match(arg).hasMatch() ? unixPath(arg) : arg);
    return mapped;
}

} // namespace r14::test
