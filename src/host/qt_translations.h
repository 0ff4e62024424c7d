#pragma once
// Qt's own Portuguese texts (print dialog, standard buttons) for the library's windows.
//
// The host may already have installed a translator for them; then nothing is done. Otherwise
// the Brazilian Portuguese catalogue of Qt's base module (qtbase_pt_BR.qm, Debian's
// qt6-translations-l10n) is installed on the application object. A translator installed here
// is removed again by removeQtTranslations(), before the library's code goes away, so the
// host keeps no object of ours. Without the catalogue the standard texts stay in English.

namespace r14::host {

// Installs the catalogue unless the host translates Qt's texts already; true when installed
// (now or before).
bool installQtTranslations();
// Removes and frees the translator installQtTranslations() installed; safe to call again.
void removeQtTranslations();

// For a program of our own (r14): the translations for the life of this object.
class ScopedQtTranslations
{
public:
    ScopedQtTranslations() { installQtTranslations(); }
    ~ScopedQtTranslations() { removeQtTranslations(); }
    ScopedQtTranslations(const ScopedQtTranslations&) = delete;
    ScopedQtTranslations& operator=(const ScopedQtTranslations&) = delete;
};

} // namespace r14::host
