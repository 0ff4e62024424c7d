#include "host/deployment_settings.h"

#include "platform/os/file_rights.h"
#include "platform/os/module_path.h"
#include "session/library_error.h"
#include "session/locale_encoding.h"
#include "platform/text/secret_text.h"

#include <QFile>
#include <QScopeGuard>

#include <optional>

using r14::session::LibraryError;

namespace r14::host {

namespace {

QString driverIdFor(const QString& name, const QString& where)
{
    const QString n = name.trimmed().toLower();
    if (n == u"oracle" || n == u"ora")
        return QStringLiteral("Ora");
    if (n == u"odbc")
        return QStringLiteral("ODBC");
    if (n == u"sqlite")
        return QStringLiteral("SQLite");
    throw LibraryError(QStringLiteral("%1: unknown driver '%2' (expected oracle, odbc or sqlite)")
                           .arg(where, name));
}

// A deployment file is a few lines; anything much larger is the wrong file.
constexpr qint64 kMaxConfigBytes = 64 * 1024;

// Refuses anything but a regular file of the user the library runs as, which only that user
// may read or write. On Windows, which has no mode bits, "only that user" means that the
// file's access list grants reading or writing to no one but its owner, Local System and the
// Administrators group (os/file_rights_windows.cpp says exactly what is counted). `rights` are the file's, by name before opening and again of the opened
// file (the name may have been replaced in between).
void checkConfigFile(const QString& path, const os::FileRights& rights)
{
    // A FIFO would block the connect for ever, a device or folder makes no sense.
    if (!rights.regular)
        throw LibraryError(QStringLiteral("configuration file %1 is not a regular file").arg(path));
    // The file chooses the driver and holds the role password: one that another user wrote
    // is not the installer's.
    if (!rights.ownedByUser)
        throw LibraryError(
            QStringLiteral("configuration file %1 belongs to another user; it must belong "
                           "to the user the library runs as")
                .arg(path));
    // A secret in a file others can read is already compromised; refusing it makes the
    // installer fix it.
    if (rights.othersMayRead || rights.othersMayWrite)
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

// Whoever may write the file's folder may put a file of their own in its place. A folder
// whose entries only their owners may rename (the sticky bit, as on /tmp) keeps ours ours.
// The folder of the name and, through a link, that of the file it leads to.
void checkConfigFolders(const QByteArray& name, const QString& path)
{
    QList<QByteArray> folders{os::folderOf(name)};
    if (folders.first().isEmpty())
        folders.first() = ".";
    const QByteArray real = os::realPathOf(name);
    if (!real.isEmpty() && !folders.contains(os::folderOf(real)))
        folders.append(os::folderOf(real));
    for (const QByteArray& folder : folders) {
        int error = 0;
        const std::optional<os::FileRights> rights = os::rightsOf(folder, error);
        if (!rights)
            throwUnreadable(path, error);
        const QString shown = r14::session::fromLocaleEncoding(folder);
        if (!rights->ownedByUser && !rights->ownedBySystem)
            throw LibraryError(
                QStringLiteral("configuration file %1 is in the folder %2, which another "
                               "user owns; keep it in a folder of yours or of the system")
                    .arg(path, shown));
        if (rights->othersMayWrite && !rights->entriesKeptByOwner)
            throw LibraryError(
                QStringLiteral("configuration file %1 is in the folder %2, which other "
                               "users may write; make the folder writable by its owner only")
                    .arg(path, shown));
    }
}

// `name` is the file's name as the system's bytes, `path` the same for messages.
QByteArray readConfigFile(const QByteArray& name, const QString& path)
{
    int error = 0;
    const std::optional<os::FileRights> named = os::rightsOf(name, error);
    if (!named)
        throwUnreadable(path, error);
    checkConfigFile(path, *named);
    // Should a FIFO take the file's place after the check, opening it returns at once and the
    // opened file's rights refuse it.
    os::OpenFile file = os::openForReading(name, error);
    if (!file.isOpen())
        throwUnreadable(path, error);
    const std::optional<os::FileRights> opened = file.rights(error);
    if (!opened)
        throwUnreadable(path, error);
    checkConfigFile(path, *opened);
    checkConfigFolders(name, path);
    QByteArray content;
    bool whole = false;
    if (!file.readUpTo(kMaxConfigBytes, content, whole, error))
        throwUnreadable(path, error);
    if (!whole)
        throw LibraryError(
            QStringLiteral("configuration file %1 is larger than %2 bytes; it is not a "
                           "deployment file")
                .arg(path)
                .arg(kMaxConfigBytes));
    return content;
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
    QList<QByteArray> lines = content.split('\n');
    // The file holds the role password: every copy of its text made here is overwritten once
    // read, but the value kept in `settings`.
    const auto wipeFile = qScopeGuard([&] {
        for (QByteArray& bytes : lines)
            r14::text::wipeUnlessShared(bytes);
        r14::text::wipeUnlessShared(content);
    });
    int lineNo = 0;
    for (const QByteArray& bytes : lines) {
        ++lineNo;
        QString decoded = QString::fromUtf8(bytes).trimmed();
        QString line = withoutComment(decoded);
        QString value;
        const auto wipeLine = qScopeGuard([&] {
            r14::text::wipeUnlessShared(value);
            r14::text::wipeUnlessShared(line);
            r14::text::wipeUnlessShared(decoded);
        });
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        const QString where = QStringLiteral("%1 line %2").arg(path).arg(lineNo);
        if (eq < 0)
            throw LibraryError(where + QStringLiteral(": expected key = value"));
        const QString key = line.left(eq).trimmed().toLower();
        value = line.mid(eq + 1).trimmed();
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
        int error = 0;
        if (!beside.isEmpty() && os::rightsOf(beside, error)) {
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
    if (qEnvironmentVariableIsSet("R14_ROLE_PASSWORD")) {
        // Without the copies qEnvironmentVariable() would free unwiped. Only upper-case letters
        // and digits are accepted (TGlobal_Library), alike in every encoding: read as Latin-1,
        // which makes the one copy and no other.
        QByteArray bytes = qgetenv("R14_ROLE_PASSWORD");
        r14::text::wipeUnlessShared(settings.rolePassword); // the file's, overridden
        settings.rolePassword = QString::fromLatin1(bytes);
        r14::text::wipe(bytes);
    }
    return settings;
}

} // namespace r14::host
