/*
 * Runs the library's lifecycle calls inside a program that already owns a QApplication: load, then
 * in one test a logon and two report windows, then LibExit and unload. The tests share
 * process-wide state, such as the Global_Library pointer, the installed translators and the
 * environment, so each load is paired with an unload. LibExit ends the session and its dialogs,
 * and unload removes what is left; the checks between the calls show which objects go at which
 * step.
 */
#include "host/library.h"
#include "hostdb/demo_database.h"
#include "json/json_field_map.h"
#include "session/date_format.h"
#include "session/demo_session_module.h"
#include "session/global_library.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

#include <gtest/gtest.h>

using r14::host::Library;
using r14::session::Global_Library;

namespace {

// The same load and release sequence the shared library runs, here inside a program that
// already has its application object (as a host may).
TEST(Library, LoadBuildsItsObjectsAndUnloadReleasesThemAll)
{
    ASSERT_FALSE(Library::isLoaded());
    Library::load();
    EXPECT_FALSE(Library::ownsApplication()) << "the program's QApplication is reused";
    ASSERT_NE(r14::json::MapaLoteOrigem, nullptr);
    ASSERT_FALSE(Global_Library.isNull());
    EXPECT_EQ(Global_Library->parent(), QCoreApplication::instance());
    EXPECT_FALSE(Global_Library->DBXConnection().isOpen());
    EXPECT_EQ(Global_Library->DBXConnection().driverId(), "Ora");
    // 4 March comes out as 04/03, so the day stands first; 31/12 can be read in that order only.
    EXPECT_EQ(r14::session::dateToText(QDate(2026, 3, 4)), "04/03/2026");
    EXPECT_EQ(r14::session::textToDate("31/12/2026"), QDate(2026, 12, 31));

    Library::LibExit();
    EXPECT_TRUE(Global_Library.isNull());
    EXPECT_TRUE(r14::host::F_PesquisaGlobal7.isNull());
    EXPECT_TRUE(r14::host::F_PesquisaGlobal7Report.isNull());
    Library::LibExit(); // frees nothing more
    // The library is still loaded here, but a call that needs the session must throw, not reach
    // the freed module.
    EXPECT_THROW(Library::SetEmpresa(1), std::exception);

    Library::unload();
    EXPECT_FALSE(Library::isLoaded());
    EXPECT_EQ(r14::json::MapaLoteOrigem, nullptr);
    // Qt lists hidden top-level widgets here too, so a leftover owner window would show.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "the hidden owner window is gone";
}

// Standard dialogs speak Portuguese while the library is loaded in a host that does not
// translate Qt itself; a host's own translator is left alone.
TEST(Library, QtTextsInPortugueseOnlyWhileLoadedAndOnlyWhenTheHostHasNone)
{
    auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    ASSERT_EQ(cancel(), QStringLiteral("Cancel"));
    Library::load();
    EXPECT_EQ(cancel(), QStringLiteral("Cancelar"));
    // The translation already ends with LibExit, before unload.
    Library::LibExit();
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
    Library::unload();

    QTranslator host;
    ASSERT_TRUE(host.load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(&host);
    Library::load();
    Library::unload();
    // Both translators give "Cancelar", so only a check after unload can tell that the host's own
    // is still installed.
    EXPECT_EQ(cancel(), QStringLiteral("Cancelar")) << "the host's translator stays";
    QCoreApplication::removeTranslator(&host);
}

TEST(Library, ModelessReportWindowsLiveUntilUnload)
{
    r14::test::TempDir dir;
    const QString db = dir.file("host.db");
    ASSERT_TRUE(QFile::copy(r14::test::demoDatabaseTemplate(), db));
    // The environment belongs to the whole process: both variables are unset at the end, as the
    // first test expects the driver "Ora".
    qputenv("R14_DRIVER", "sqlite");
    qputenv("R14_ROLE_PASSWORD", r14::hostdb::kDemoRolePassword);
    r14::session::TGlobal_Library::setEmbeddedHostInstaller(&r14::test::installEmbeddedHost);

    Library::load();
    Library::DBSyncXE(("SERVER NAME=" + db + "\nUSER NAME=DEMO\nPASSWORD=demo\nDEFAULT COMPANY=1").toLocal8Bit().constData());
    Library::Ex_F_RMapeamentoExpedicaoQuatosV6(false);
    // The next call points the global reference at a newer window, so this one is kept here; a
    // QPointer turns null when its window is destroyed.
    QPointer<QWidget> first = r14::host::F_RMapeamentoExpedicaoQuatosV6;
    Library::Ex_F_RMapeamentoExpedicaoQuatosV6(false);
    QPointer<QWidget> second = r14::host::F_RMapeamentoExpedicaoQuatosV6;
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(first, second) << "the reference names the newest window";
    EXPECT_TRUE(first->isVisible() && second->isVisible()) << "two windows side by side";

    Library::LibExit();
    EXPECT_FALSE(second.isNull()) << "LibExit leaves report windows open";
    Library::unload();
    EXPECT_TRUE(first.isNull() && second.isNull()) << "unloading frees every report window";
    qunsetenv("R14_DRIVER");
    qunsetenv("R14_ROLE_PASSWORD");
}

} // namespace
