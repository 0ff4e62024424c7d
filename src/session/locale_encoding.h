#pragma once
// Text in the system's 8-bit code page: on Linux, the character set of the current locale
// (LC_CTYPE); on Windows, the ANSI code page (see platform/os/code_page.h). Qt 6 takes "local
// 8-bit" to be UTF-8 whatever the locale says, so a host running under, say, pt_BR.ISO-8859-1
// needs these instead.
//
// Codecs Qt knows (UTF-8, Latin-1) go through QStringConverter, any other through the
// system's converter. The C and POSIX locales count as UTF-8, as they do for Qt. Bytes that are
// not valid in the encoding decode to U+FFFD, a sequence cut short by the text's end too;
// characters it cannot hold encode to "?".

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace r14::session {

QString fromLocaleEncoding(QByteArrayView bytes);
QByteArray toLocaleEncoding(const QString& text);

// The same for an encoding named as iconv names it ("ISO-8859-15", "CP1252"); an encoding
// that neither Qt nor the system knows is taken as UTF-8.
QString decodeFrom(QByteArrayView bytes, const char* codeset);
QByteArray encodeTo(const QString& text, const char* codeset);

} // namespace r14::session
