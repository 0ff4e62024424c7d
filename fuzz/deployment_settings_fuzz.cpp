// The deployment settings file on any content: it loads or is refused with the library's
// error (LibraryError), and what loads is sane: a driver the connection knows and a role
// password that is one line.

#include "fuzz_support.h"

#include "host/deployment_settings.h"
#include "session/library_error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace r14::fuzz;
    static QTemporaryDir dir;
    static const QString path = QDir(dir.path()).filePath(QStringLiteral("r14quartos.conf"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
            || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            propertyFailed("the settings file is written", path);
    }
    try {
        const r14::host::DeploymentSettings settings = r14::host::DeploymentSettings::fromFile(path);
        require(settings.driverId == u"Ora" || settings.driverId == u"SQLite", "the driver is one the connection knows",
                [&] { return settings.driverId; });
        require(!settings.rolePassword.contains(u'\n') && !settings.rolePassword.contains(u'\r'),
                "the role password is one line", [&] { return settings.rolePassword; });
    } catch (const r14::session::LibraryError&) {
    }
    return 0;
}
