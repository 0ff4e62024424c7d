/*
 * Installs Qt's Brazilian Portuguese texts on the application object and takes them off again. One
 * static pointer remembers the translator between the two calls, so repeating either is harmless.
 */
#include "host/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <memory>

namespace r14::host {

namespace {

QPointer<QTranslator>& installed()
{
    static QPointer<QTranslator> translator;
    return translator;
}

// Qt's own word for "Cancel" tells whether someone translates Qt's texts already.
bool hostTranslatesQt()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel") != QLatin1String("Cancel");
}

} // namespace

bool installQtTranslations()
{
    if (installed())
        return true;
    if (!QCoreApplication::instance() || hostTranslatesQt())
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    if (!QCoreApplication::installTranslator(translator.get()))
        return false;
    // Ownership passes on only once Qt has accepted the translator; until here each early return
    // frees it.
    installed() = translator.release();
    return true;
}

void removeQtTranslations()
{
    QTranslator* translator = installed();
    if (!translator)
        return;
    // Without an application object there is nothing to detach from, but the translator still has
    // to be freed.
    if (QCoreApplication::instance())
        QCoreApplication::removeTranslator(translator);
    delete translator;
    installed() = nullptr;
}

} // namespace r14::host
