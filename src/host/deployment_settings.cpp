#include "host/deployment_settings.h"

#include "platform/os/module_path.h"
#include "session/library_error.h"
#include "session/locale_encoding.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Closes a descriptor on every way out.
struct Descriptor
{
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Refuses anything but a regular file only its owner may read or write. `st` is the file's
// status, by name before opening and again of the opened descriptor (the name may have been
// replaced in between).
void checkConfigFile(const QString& path, const struct stat& st)
{
    // A FIFO would block the connect for ever, a device or folder makes no sense.
    if (!S_ISREG(st.st_mode))
        throw LibraryError(QStringLiteral("configuration file %1 is not a regular file").arg(path));
    // A secret in a file others can read is already compromised; refusing it makes the
    // installer fix it.
    if (st.st_mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH))
        throw LibraryError(QStringLiteral("configuration file %1 can be read or written by other "
                                          "users; make it accessible to its owner only "
                                          "(chmod 600)")
                               .arg(path));
}

[[noreturn]] void throwUnreadable(const QString& path, int errnoValue)
{
    throw LibraryError(QStringLiteral("cannot read configuration file %1: %2")
                           .arg(path, qt_error_string(errnoValue)));
}

// `name` is the file's name as the system's bytes, `path` the same for messages.
QByteArray readConfigFile(const QByteArray& name, const QString& path)
{
    struct stat st{};
    if (::stat(name.constData(), &st) != 0)
        throwUnreadable(path, errno);
    checkConfigFile(path, st);
    // Non-blocking: should a FIFO take the file's place after the check, opening it returns
    // at once and fstat refuses it.
    const Descriptor file{::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0)
        throwUnreadable(path, errno);
    if (::fstat(file.fd, &st) != 0)
        throwUnreadable(path, errno);
    checkConfigFile(path, st);
    QByteArray content;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(file.fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throwUnreadable(path, errno);
        if (n == 0)
            return content;
        content.append(chunk, n);
    }
}

// The line without a trailing comment: '#' after a blank starts one, as in
// "driver = sqlite   # oracle (default) or sqlite". A '#' inside a word is part of it.
QString withoutComment(const QString& line)
{
    for (qsizetype i = 1; i < line.size(); ++i)
        if (line.at(i) == u'#' && (line.at(i - 1) == u' ' || line.at(i - 1) == u'\t'))
            return line.left(i).trimmed();
    return line;
}

void readFile(const QByteArray& name, DeploymentSettings& settings)
{
    const QString path = r14::session::fromLocaleEncoding(name);
    // A CR ends a line as LF does (files saved with CR LF or CR alone): it never belongs to a
    // value, where it would make a password that no one can type.
    QByteArray content = readConfigFile(name, path);
    content.replace("\r\n", "\n").replace('\r', '\n');
    const QList<QByteArray> lines = content.split('\n');
    int lineNo = 0;
    for (const QByteArray& bytes : lines) {
        ++lineNo;
        const QString line = withoutComment(QString::fromUtf8(bytes).trimmed());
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

QByteArray DeploymentSettings::defaultConfigPath()
{
    // Resolved on the first call, which the library's start-up makes while the host's working
    // folder is still the one the library was loaded from. Our own function's module is the
    // shared library inside a host, the executable when linked statically.
    static const QByteArray path = [] {
        const QByteArray folder = r14::os::folderOf(
            r14::os::modulePath(reinterpret_cast<const void*>(&DeploymentSettings::defaultConfigPath)));
        return folder.isEmpty() ? QByteArray() : folder + (folder.endsWith('/') ? "" : "/") + "r14quartos.conf";
    }();
    return path;
}

DeploymentSettings DeploymentSettings::fromFile(const QString& path)
{
    DeploymentSettings settings;
    if (!path.isEmpty())
        readFile(QFile::encodeName(path), settings);
    return settings;
}

DeploymentSettings DeploymentSettings::load()
{
    DeploymentSettings settings;
    const QByteArray named = qgetenv("R14_CONFIG");
    if (!named.isEmpty()) {
        readFile(named, settings);
        settings.source = QStringLiteral("read %1 (R14_CONFIG)").arg(r14::session::fromLocaleEncoding(named));
    } else {
        const QByteArray beside = defaultConfigPath();
        const QString shown = r14::session::fromLocaleEncoding(beside);
        struct stat st{};
        if (!beside.isEmpty() && ::stat(beside.constData(), &st) == 0) {
            readFile(beside, settings);
            settings.source = QStringLiteral("read %1").arg(shown);
        } else {
            settings.source = beside.isEmpty()
                ? QStringLiteral("no settings file: the library's own folder is unknown")
                : QStringLiteral("no settings file %1").arg(shown);
        }
    }
    if (qEnvironmentVariableIsSet("R14_DRIVER"))
        settings.driverId = driverIdFor(qEnvironmentVariable("R14_DRIVER"),
                                        QStringLiteral("R14_DRIVER"));
    if (qEnvironmentVariableIsSet("R14_ROLE_PASSWORD"))
        settings.rolePassword = qEnvironmentVariable("R14_ROLE_PASSWORD");
    return settings;
}

} // namespace r14::host
