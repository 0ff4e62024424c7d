#pragma once
// Brazilian Portuguese in the Latin-1 code page (pt_BR.ISO-8859-1), for child processes that
// must run where the locale's 8-bit encoding is not UTF-8. The locale is compiled with
// localedef into a scratch folder that the child gets as LOCPATH; the system's locales are
// left as they are.

#include <QProcessEnvironment>
#include <QString>

namespace r14::test {

// Compiles the locale into `folder`; false when the machine lacks localedef or the pt_BR and
// ISO-8859-1 sources (Debian package locales).
bool makeLatin1Locale(const QString& folder);

// This process's environment, with the locale of `folder` selected for every category.
QProcessEnvironment latin1Environment(const QString& folder);

} // namespace r14::test
