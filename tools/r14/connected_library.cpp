/*
 * The library is connected from settings bytes in one constructor; the database-file constructor
 * fills in environment defaults, builds those bytes and delegates to it. What that constructor
 * loads is released once, by its own catch block on failure or by the destructor otherwise.
 */
#include "connected_library.h"

#include "credentials.h"

#include "host/deployment_settings.h"
#include "host/library.h"
#include "hostdb/demo_database.h"
#include "hostdb/host_connection.h"
#include "session/global_library.h"
#include "session/locale_encoding.h"

#include <QByteArray>

namespace r14::tool {

namespace {

// Lets the delegating constructor set the defaults inside its initializer list, before the
// connecting constructor starts.
QByteArray embeddedSettingsText(const QString& databaseFile, const QString& user,
                                const QString& password)
{
    ConnectedLibrary::applyEmbeddedDefaults();
    return ConnectedLibrary::settingsText(databaseFile, user, password);
}

} // namespace

void ConnectedLibrary::applyEmbeddedDefaults()
{
    // A variable that is set, even to an empty value, is left alone.
    if (!qEnvironmentVariableIsSet("R14_DRIVER"))
        qputenv("R14_DRIVER", "sqlite");
    // The deployment settings are loaded only when the variable is unset, and after R14_DRIVER has
    // its value.
    if (!qEnvironmentVariableIsSet("R14_ROLE_PASSWORD")
        && r14::host::DeploymentSettings::load().rolePassword.isEmpty())
        qputenv("R14_ROLE_PASSWORD", r14::hostdb::kDemoRolePassword);
}

QByteArray ConnectedLibrary::settingsText(const QString& databaseFile, const QString& user,
                                          const QString& password)
{
    // Each value is a line of its own: one with a line break would add a setting.
    refuseLineBreaks(QStringLiteral("the database file name"), databaseFile);
    refuseLineBreaks(QStringLiteral("the user name"), user);
    refuseLineBreaks(QStringLiteral("the password"), password);
    // One arg() call with three values fills the markers in a single pass, so a password such as
    // "a%1" stays literal. Chained calls would substitute into it.
    return r14::session::toLocaleEncoding(
        QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\n")
            .arg(databaseFile, user, password));
}

ConnectedLibrary::ConnectedLibrary(const QString& databaseFile, const QString& user,
                                   const QString& password, std::optional<double> company)
    : ConnectedLibrary(embeddedSettingsText(databaseFile, user, password), company)
{
}

ConnectedLibrary::ConnectedLibrary(const QByteArray& hostSettings, std::optional<double> company)
{
    r14::session::TGlobal_Library::setEmbeddedHostInstaller(&r14::hostdb::installHostObjects);
    r14::host::Library::load();
    try {
        r14::host::Library::DBSyncXE(hostSettings.constData());
        if (company)
            r14::host::Library::SetEmpresa(*company);
    } catch (...) {
        // No destructor runs for an object whose constructor threw, so the release has to happen
        // here before the exception goes on.
        r14::host::Library::LibExit();
        r14::host::Library::unload();
        throw;
    }
}

ConnectedLibrary::~ConnectedLibrary()
{
    // An exception leaving a destructor would end the process through std::terminate.
    try {
        r14::host::Library::LibExit();
        r14::host::Library::unload();
    } catch (...) {
        // Releasing at exit has no one left to tell.
    }
}

} // namespace r14::tool
