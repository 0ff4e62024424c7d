// Entry point of the GUI-capable test executables: a QApplication on the offscreen platform
// (unless the environment names another) and Brazilian Portuguese as the default locale, the
// locale whose separators the library's formats are written for. What the library remembers
// for its user (QSettings) goes to a folder of this run: no test meets the choices of another
// run, none writes the user's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
