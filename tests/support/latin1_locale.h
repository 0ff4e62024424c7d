#pragma once
// Brazilian Portuguese in an 8-bit code page (pt_BR.ISO-8859-1, Latin-1, by default), for child
// processes that must run where the locale's 8-bit encoding is not UTF-8. The locale is compiled
// with localedef into a scratch folder that the child gets as LOCPATH; the system's locales are
// left as they are. Qt's own converters know Latin-1; a code page such as CP1252 (Windows') is
// converted by the system's.

#include <QProcessEnvironment>
#include <QString>

namespace r14::test {

// Compiles the locale into `folder`; false when the machine lacks localedef or the pt_BR and
// code page sources (Debian package locales).
bool makeLatin1Locale(const QString& folder, const QString& codePage = QStringLiteral("ISO-8859-1"));

// This process's environment, with the locale of `folder` selected for every category.
QProcessEnvironment latin1Environment(const QString& folder, const QString& codePage = QStringLiteral("ISO-8859-1"));

} // namespace r14::test
