#pragma once
// The library loaded in this process and connected as a host would do it (Library::load, then
// DBSyncXE with the settings text, then SetEmpresa). Released (LibExit, unload) on every way
// out.
//
// Given a database file, the embedded driver is chosen unless R14_DRIVER says otherwise, and
// without a configured role password the demo database's one is used, since a database file
// made by `r14 demo-db` is the usual target (a real deployment configures its own, see the
// README). Given a host's settings text, the deployment settings decide alone, as in the host.

#include <QString>

#include <optional>

namespace r14::tool {

class ConnectedLibrary
{
public:
    ConnectedLibrary(const QString& databaseFile, const QString& user, const QString& password,
                     std::optional<double> company);
    ConnectedLibrary(const QByteArray& hostSettings, std::optional<double> company);
    ~ConnectedLibrary();
    ConnectedLibrary(const ConnectedLibrary&) = delete;
    ConnectedLibrary& operator=(const ConnectedLibrary&) = delete;

    // Sets the environment the library reads its deployment settings from, for a process
    // that loads the shared library itself.
    static void applyEmbeddedDefaults();
    // The settings text of the host's DBSyncXE call. Throws UsageError for a value with a line
    // break.
    static QByteArray settingsText(const QString& databaseFile, const QString& user,
                                   const QString& password);
};

} // namespace r14::tool
