#pragma once
// Where the library keeps what it remembers for the person using it: QSettings in the user's
// own scope under the library's names (on Linux ~/.config/r14quartos/r14quartos.conf, on
// Windows the user's part of the registry), never under the host program's names.
//
//     r14::files::UserSettings settings;
//     settings.beginGroup(u"impressao"_s);

#include <QSettings>

namespace r14::files {

class UserSettings : public QSettings
{
public:
    UserSettings()
        : QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("r14quartos"),
                    QStringLiteral("r14quartos"))
    {
    }
};

} // namespace r14::files
