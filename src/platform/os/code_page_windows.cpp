/*
 * Converts text between QString and Windows code pages. Both directions first turn the iconv-style
 * name into a page number, where 0 means unknown and gives nullopt. They then call the system
 * function twice with the same input: once without an output buffer to learn the length, and once
 * to fill a buffer of exactly that size.
 */
#include "platform/os/code_page.h"

#include <windows.h>

namespace r14::os {

namespace {

// The Windows code page number of an encoding named as iconv names it; 0 when unknown.
UINT codePageNumber(QByteArrayView codeset)
{
    // One spelling for every variant: "iso_8859-1" becomes "ISO-8859-1" and matches the table.
    const QByteArray name = codeset.toByteArray().toUpper().replace('_', '-');
    struct Alias
    {
        const char* name;
        UINT number;
    };
    static constexpr Alias aliases[] = {{"UTF-8", CP_UTF8},        {"ISO-8859-1", 28591},
                                        {"LATIN1", 28591},         {"ISO-8859-15", 28605},
                                        {"LATIN-9", 28605},        {"US-ASCII", 20127},
                                        {"ASCII", 20127}};
    for (const Alias& alias : aliases) {
        if (name == alias.name)
            return alias.number;
    }
    // Names outside the table carry their number after a prefix: "cp1252" and "windows-1252" both
    // give 1252. When the rest is not a number, or the system does not have that page, the search
    // goes on and ends in 0.
    for (const char* prefix : {"CP", "WINDOWS-", "IBM"}) {
        if (name.startsWith(prefix)) {
            bool ok = false;
            const UINT number = name.mid(qsizetype(qstrlen(prefix))).toUInt(&ok);
            if (ok && IsValidCodePage(number))
                return number;
        }
    }
    return 0;
}

} // namespace

QByteArray systemCodePage()
{
    const UINT acp = GetACP();
    return acp == CP_UTF8 ? QByteArrayLiteral("UTF-8") : "CP" + QByteArray::number(uint(acp));
}

std::optional<QString> decodeCodePage(QByteArrayView bytes, const char* codeset)
{
    const UINT page = codePageNumber(codeset);
    if (page == 0)
        return std::nullopt;
    // The system function treats an input length of 0 as an error, so empty input is answered
    // here.
    if (bytes.isEmpty())
        return QString();
    // Invalid bytes become U+FFFD: MultiByteToWideChar's replacement without MB_ERR_INVALID_CHARS.
    const int in = int(bytes.size());
    const int n = MultiByteToWideChar(page, 0, bytes.data(), in, nullptr, 0);
    QString text(n, Qt::Uninitialized);
    MultiByteToWideChar(page, 0, bytes.data(), in, reinterpret_cast<wchar_t*>(text.data()), n);
    return text;
}

std::optional<QByteArray> encodeCodePage(const QString& text, const char* codeset)
{
    const UINT page = codePageNumber(codeset);
    if (page == 0)
        return std::nullopt;
    if (text.isEmpty())
        return QByteArray();
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    const int in = int(text.size());
    // UTF-8 takes no default character; it holds every character anyway.
    const char* fallback = page == CP_UTF8 ? nullptr : "?";
    const int n = WideCharToMultiByte(page, 0, wide, in, nullptr, 0, fallback, nullptr);
    QByteArray bytes(n, Qt::Uninitialized);
    WideCharToMultiByte(page, 0, wide, in, bytes.data(), n, fallback, nullptr);
    return bytes;
}

} // namespace r14::os
