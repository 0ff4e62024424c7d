/*
 * Compiles a pt_BR locale into a folder and builds the environment that makes a child process use
 * it.
 */
#include "support/latin1_locale.h"

#include <QProcess>
#include <QStandardPaths>

namespace r14::test {

namespace {

// Serves both as the compiled folder's name and as the LC_ALL value, which must match for the
// lookup to succeed.
QString localeName(const QString& codePage)
{
    return QStringLiteral("pt_BR.") + codePage;
}

} // namespace

bool makeLatin1Locale(const QString& folder, const QString& codePage)
{
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty())
        return false;
    QProcess make;
    make.start(localedef, {QStringLiteral("-i"), QStringLiteral("pt_BR"), QStringLiteral("-f"), codePage,
                           folder + u'/' + localeName(codePage)});
    // Waits up to two minutes. The exit code means something only after a normal exit.
    return make.waitForFinished(120000) && make.exitStatus() == QProcess::NormalExit
        && make.exitCode() == 0;
}

QProcessEnvironment latin1Environment(const QString& folder, const QString& codePage)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LOCPATH"), folder);
    // LC_ALL overrides LANG and the single LC_ settings inherited from this process.
    env.insert(QStringLiteral("LC_ALL"), localeName(codePage));
    return env;
}

} // namespace r14::test
