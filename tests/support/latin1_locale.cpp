/*
 * Builds a Brazilian Latin-1 locale in a folder and prepares an environment that selects it for a
 * child process. Both functions must get the same folder, and the locale must be built before the
 * child starts.
 */
#include "support/latin1_locale.h"

#include <QProcess>
#include <QStandardPaths>

namespace r14::test {

namespace {

const QString kName = QStringLiteral("pt_BR.ISO-8859-1");

} // namespace

bool makeLatin1Locale(const QString& folder)
{
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty())
        return false;
    QProcess make;
    make.start(localedef, {QStringLiteral("-i"), QStringLiteral("pt_BR"), QStringLiteral("-f"),
                           QStringLiteral("ISO-8859-1"), folder + u'/' + kName});
    // A failed start, a timeout after two minutes, a crash and a nonzero exit code all give false.
    return make.waitForFinished(120000) && make.exitStatus() == QProcess::NormalExit
        && make.exitCode() == 0;
}

QProcessEnvironment latin1Environment(const QString& folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LOCPATH"), folder);
    env.insert(QStringLiteral("LC_ALL"), kName);
    return env;
}

} // namespace r14::test
