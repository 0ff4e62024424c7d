#include "host_settings_file.h"

#include "credentials.h"

#include "host/settings_text.h"

#include "platform/files/bounded_read.h"
#include "platform/files/file_error.h"

namespace r14::tool {

namespace {

constexpr qint64 kMaxSettingsBytes = 64 * 1024;

} // namespace

QByteArray readHostSettingsFile(const QString& path)
{
    // A settings text is a few lines: a FIFO, a device or a file far larger is not one.
    try {
        const r14::files::FileStart start = r14::files::readFileStart(path, kMaxSettingsBytes, path);
        if (!start.whole)
            throw UsageError(QStringLiteral("%1 is larger than %2 bytes; it is not a settings file")
                                 .arg(path)
                                 .arg(kMaxSettingsBytes));
        return start.bytes;
    } catch (const r14::files::FileError& e) {
        throw UsageError(QString::fromUtf8(e.what()));
    }
}

QString serverNameOf(const QByteArray& settings)
{
    return r14::host::SettingsText::fromAnsi(settings.constData()).value(QStringLiteral("SERVER NAME"));
}

QString userNameOf(const QByteArray& settings)
{
    return r14::host::SettingsText::fromAnsi(settings.constData()).value(QStringLiteral("USER NAME"));
}

} // namespace r14::tool
