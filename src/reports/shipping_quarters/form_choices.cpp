/*
 * Stores and restores a user's report window choices through QSettings groups. Every method opens
 * its own settings object and enters the user's group with openUser(). The remember flag sits
 * directly in that group and the choices in a subgroup below it, so either can change without
 * touching the other. load() needs both: the flag on and a saved subgroup.
 */
#include "reports/shipping_quarters/form_choices.h"

#include "platform/files/user_settings.h"

namespace r14::shipping {

namespace {

// These names and the keys below are the stored format: renaming one makes values already saved
// under it unreadable.
const QString kRemember = QStringLiteral("lembrar");
const QString kChoices = QStringLiteral("escolhas");

// The settings group of `user`; a name QSettings would read as a path is kept whole.
void openUser(QSettings& settings, const QString& user)
{
    settings.beginGroup(QStringLiteral("R14 Mapeamento Expedicao Quartos"));
    // Both slashes are replaced because QSettings takes them as group separators. Upper case makes
    // the spellings of one name share a group: "ana" and "Ana" both open "ANA", and "x\ana" opens
    // "X_ANA".
    settings.beginGroup(QString(user).toUpper().replace(u'/', u'_').replace(u'\\', u'_'));
}

} // namespace

bool FormChoices::remembers(const QString& user)
{
    r14::files::UserSettings settings;
    openUser(settings, user);
    // A user with nothing stored counts as not remembering.
    return settings.value(kRemember, false).toBool();
}

void FormChoices::setRemembers(const QString& user, bool remember)
{
    r14::files::UserSettings settings;
    openUser(settings, user);
    // Turning the flag off leaves saved choices in place; load() ignores them until it is on
    // again, unless forget() drops them.
    settings.setValue(kRemember, remember);
}

std::optional<FormChoices> FormChoices::load(const QString& user)
{
    r14::files::UserSettings settings;
    openUser(settings, user);
    // Tested while still in the user's group, where both names are found. The subgroup test tells
    // "nothing saved" from choices that happen to equal the defaults.
    if (!settings.value(kRemember, false).toBool() || !settings.childGroups().contains(kChoices))
        return std::nullopt;
    settings.beginGroup(kChoices);
    // Supplies the fallback for each key, so a choice missing from the store takes the struct's
    // own default.
    const FormChoices d;
    FormChoices c;
    c.productionLine = settings.value(QStringLiteral("linha"), d.productionLine).toDouble();
    c.slaughterDateFilter =
        settings.value(QStringLiteral("filtrarDataAbate"), d.slaughterDateFilter).toBool();
    c.loadingDateFilter =
        settings.value(QStringLiteral("filtrarDataCarregamento"), d.loadingDateFilter).toBool();
    c.ordering = settings.value(QStringLiteral("ordenacao"), d.ordering).toInt();
    c.showChamber = settings.value(QStringLiteral("exibirCamara"), d.showChamber).toBool();
    c.showConformePara =
        settings.value(QStringLiteral("exibirComformePara"), d.showConformePara).toBool();
    c.showLoadingTime =
        settings.value(QStringLiteral("exibirHorarioExpedicao"), d.showLoadingTime).toBool();
    c.showLoadingWeight =
        settings.value(QStringLiteral("exibirPesoExpedicao"), d.showLoadingWeight).toBool();
    c.showLegend = settings.value(QStringLiteral("exibirLegenda"), d.showLegend).toBool();
    return c;
}

void FormChoices::save(const QString& user, const FormChoices& c)
{
    r14::files::UserSettings settings;
    openUser(settings, user);
    // Writes whatever the flag says; the keys must match those in load() letter for letter,
    // "exibirComformePara" included.
    settings.beginGroup(kChoices);
    settings.setValue(QStringLiteral("linha"), c.productionLine);
    settings.setValue(QStringLiteral("filtrarDataAbate"), c.slaughterDateFilter);
    settings.setValue(QStringLiteral("filtrarDataCarregamento"), c.loadingDateFilter);
    settings.setValue(QStringLiteral("ordenacao"), c.ordering);
    settings.setValue(QStringLiteral("exibirCamara"), c.showChamber);
    settings.setValue(QStringLiteral("exibirComformePara"), c.showConformePara);
    settings.setValue(QStringLiteral("exibirHorarioExpedicao"), c.showLoadingTime);
    settings.setValue(QStringLiteral("exibirPesoExpedicao"), c.showLoadingWeight);
    settings.setValue(QStringLiteral("exibirLegenda"), c.showLegend);
}

void FormChoices::forget(const QString& user)
{
    r14::files::UserSettings settings;
    openUser(settings, user);
    // Removing a group name drops all keys beneath it, after which load() returns nullopt even
    // with the flag on.
    settings.remove(kChoices);
}

} // namespace r14::shipping
