// Entry point of the GUI-capable test executables: a QApplication on the offscreen platform
// (unless the environment names another) and Brazilian Portuguese as the default locale, the
// locale whose separators the library's formats are written for. What the library remembers
// for its user (QSettings) goes to a folder of this run: no test meets the choices of another
// run, none writes the user's own.
#include "platform/os/font_folder.h"
#include "platform/os/regex_jit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    // A test program sets up its process as r14 does: the regular-expression JIT off where its
    // thread clean-up is unsafe, and the system's fonts for the offscreen platform where it
    // finds none by itself (Wine hands a Windows program none of these variables).
    r14::os::disableUnsafeRegexJit();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
        if (const QString fonts = r14::os::systemFontFolder(); !fonts.isEmpty())
            qputenv("QT_QPA_FONTDIR", QFile::encodeName(fonts));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
