#pragma once
// What "Lembrar minhas escolhas" keeps of the report window for a user of the database: the
// production line, whether each date filter is on, the order inside a lot, the optional
// columns and the legend. Never the dates themselves, nor the codes typed in the filters: those
// open as the window always opens them. Kept with files::UserSettings, one group per database
// user, so clerks who share a workstation's account keep their own.
//
// The defaults are what the window shows when nothing is remembered (FormChoices{}).

#include <QString>

#include <optional>

namespace r14::shipping {

struct FormChoices
{
    double productionLine = 0; // ID_LINHA_PRODUCAO; 0: the first line offered
    bool slaughterDateFilter = true;
    bool loadingDateFilter = true;
    int ordering = 0; // item of RdGOrdenacao
    bool showChamber = true;
    bool showConformePara = true;
    bool showLoadingTime = true;
    bool showLoadingWeight = true;
    bool showLegend = true;

    bool operator==(const FormChoices&) const = default;

    // Whether `user` asked to have the choices remembered.
    static bool remembers(const QString& user);
    static void setRemembers(const QString& user, bool remember);
    // The choices kept for `user`, when the user asked for them and some were kept.
    static std::optional<FormChoices> load(const QString& user);
    static void save(const QString& user, const FormChoices& choices);
    // Drops what was kept for `user` (the flag stays).
    static void forget(const QString& user);
};

} // namespace r14::shipping
