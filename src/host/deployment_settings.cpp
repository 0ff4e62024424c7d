#include "host/deployment_settings.h"

#include "session/library_error.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>

#include <dlfcn.h>

using r14::session::LibraryError;

namespace r14::host {

namespace {

QString driverIdFor(const QString& name, const QString& where)
{
    const QString n = name.trimmed().toLower();
    if (n == u"oracle" || n == u"ora")
        return QStringLiteral("Ora");
    if (n == u"sqlite")
        return QStringLiteral("SQLite");
    throw LibraryError(QStringLiteral("%1: unknown driver '%2' (expected oracle or sqlite)")
                           .arg(where, name));
}

void readFile(const QString& path, DeploymentSettings& settings)
{
    QFile file(path);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::ReadOther
        | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // Check before reading: a secret in a file others can read is already compromised, and
    // refusing it makes the installer fix it.
    if (file.exists() && (file.permissions() & others))
        throw LibraryError(QStringLiteral("configuration file %1 can be read or written by other "
                                          "users; make it accessible to its owner only "
                                          "(chmod 600)")
                               .arg(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw LibraryError(QStringLiteral("cannot read configuration file %1: %2")
                               .arg(path, file.errorString()));
    int lineNo = 0;
    while (!file.atEnd()) {
        ++lineNo;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        const QString where = QStringLiteral("%1 line %2").arg(path).arg(lineNo);
        if (eq < 0)
            throw LibraryError(where + QStringLiteral(": expected key = value"));
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == u"driver")
            settings.driverId = driverIdFor(value, where);
        else if (key == u"role_password")
            settings.rolePassword = value;
        else
            throw LibraryError(where + QStringLiteral(": unknown key '%1'").arg(key));
    }
}

} // namespace

QString DeploymentSettings::defaultConfigPath()
{
    // dladdr on one of our own functions names the file this code was loaded from: the shared
    // library inside a host, the executable when linked statically.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&DeploymentSettings::defaultConfigPath), &info) == 0
        || !info.dli_fname)
        return {};
    const QFileInfo self(QString::fromLocal8Bit(info.dli_fname));
    return QDir(self.absolutePath()).filePath(QStringLiteral("r14quartos.conf"));
}

DeploymentSettings DeploymentSettings::fromFile(const QString& path)
{
    DeploymentSettings settings;
    if (!path.isEmpty())
        readFile(path, settings);
    return settings;
}

DeploymentSettings DeploymentSettings::load()
{
    DeploymentSettings settings;
    const QString named = qEnvironmentVariable("R14_CONFIG");
    if (!named.isEmpty()) {
        readFile(named, settings);
    } else {
        const QString beside = defaultConfigPath();
        if (!beside.isEmpty() && QFileInfo::exists(beside))
            readFile(beside, settings);
    }
    if (qEnvironmentVariableIsSet("R14_DRIVER"))
        settings.driverId = driverIdFor(qEnvironmentVariable("R14_DRIVER"),
                                        QStringLiteral("R14_DRIVER"));
    if (qEnvironmentVariableIsSet("R14_ROLE_PASSWORD"))
        settings.rolePassword = qEnvironmentVariable("R14_ROLE_PASSWORD");
    return settings;
}

} // namespace r14::host
