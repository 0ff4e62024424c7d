#pragma once
// The system's 8-bit code page and conversions in code pages that Qt 6 does not know.
//
// On POSIX the code page is the character set of the current locale (LC_CTYPE, as
// nl_langinfo(CODESET) names it) and conversions go through the C library's iconv. On Windows
// it is the ANSI code page (GetACP(): 1252 for pt-BR), named "CP<number>", and conversions go
// through MultiByteToWideChar/WideCharToMultiByte.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace r14::os {

// The code page's name as iconv writes it ("UTF-8", "ISO-8859-1", "CP1252"). The C and POSIX
// locales' ASCII counts as UTF-8, as it does for Qt.
QByteArray systemCodePage();

// `bytes` in the code page `codeset`; bytes not valid in it decode to U+FFFD. Nothing when the
// system does not know the code page.
std::optional<QString> decodeCodePage(QByteArrayView bytes, const char* codeset);

// `text` in the code page `codeset`; characters it cannot hold become "?". Nothing when the
// system does not know the code page.
std::optional<QByteArray> encodeCodePage(const QString& text, const char* codeset);

} // namespace r14::os
