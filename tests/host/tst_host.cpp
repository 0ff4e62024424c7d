// The shared library as a host sees it: loaded with dlopen, driven only through its four
// exported functions, failures caught as std::exception. What the library's session holds is
// read back through Qt's process-wide database registry, which the host and the library share.

#include "hostdb/demo_database.h"
#include "hostdb/sqlite_util.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

#ifdef Q_OS_WIN
namespace {

// These cases load the library with dlopen and read its dynamic symbols with nm; on Windows
// the library starts at the first export call instead, and a Windows host program loads it.
TEST(HostLibrary, InProcessLoadsThroughDlopen)
{
    GTEST_SKIP() << "dlopen, RTLD_NOLOAD and nm -D are the ELF loader's; the Windows load path is "
                    "the Windows host program's to test";
}

} // namespace
#else

#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

namespace {

using DBSyncXEFn = void (*)(std::int32_t, std::int32_t, const char*);
using SetEmpresaFn = void (*)(double);
using ExFn = void (*)(std::int32_t, std::uint8_t);
using LibExitFn = void (*)();

const char* const kDemoRole = r14::hostdb::kDemoRolePassword;

// Builds the database on the first call and returns the same path afterwards. Tests work on
// copies, so what one test changes does not reach another.
QString demoTemplate()
{
    // Static like the path, because the directory must live as long as the file is copied from it.
    static std::unique_ptr<r14::test::TempDir> dir;
    static QString path;
    if (path.isEmpty()) {
        dir = std::make_unique<r14::test::TempDir>();
        path = dir->file("demo.db");
        r14::hostdb::DemoOptions options;
        options.quarters = 20;
        r14::hostdb::createDemoDatabase(path, options);
    }
    return path;
}

// One load of the library: dlopen in the constructor, dlclose in unload() or the destructor.
class LoadedLibrary
{
public:
    explicit LoadedLibrary(const QString& path = QStringLiteral(R14_SO_PATH))
    {
        m_handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) {
            ADD_FAILURE() << dlerror();
            return;
        }
        DBSyncXE = reinterpret_cast<DBSyncXEFn>(dlsym(m_handle, "DBSyncXE"));
        SetEmpresa = reinterpret_cast<SetEmpresaFn>(dlsym(m_handle, "SetEmpresa"));
        Ex = reinterpret_cast<ExFn>(dlsym(m_handle, "Ex_F_RMapeamentoExpedicaoQuatosV6"));
        LibExit = reinterpret_cast<LibExitFn>(dlsym(m_handle, "LibExit"));
    }
    ~LoadedLibrary() { unload(); }

    // May be called more than once: clearing the handle keeps the destructor from closing it
    // again. The four function pointers are not cleared and must not be called afterwards.
    void unload()
    {
        if (m_handle) {
            EXPECT_EQ(dlclose(m_handle), 0);
        }
        m_handle = nullptr;
    }
    bool isLoaded() const { return m_handle != nullptr; }

    // The message of what a call raised, or nullopt when it returned normally.
    template<typename F>
    static std::optional<QString> raised(F&& call)
    {
        try {
            call();
        } catch (const std::exception& e) {
            // The text is copied here, while the exception still exists. An exception not derived
            // from std::exception passes through to the test.
            return QString::fromUtf8(e.what());
        }
        return std::nullopt;
    }

    DBSyncXEFn DBSyncXE = nullptr;
    SetEmpresaFn SetEmpresa = nullptr;
    ExFn Ex = nullptr;
    LibExitFn LibExit = nullptr;

private:
    void* m_handle = nullptr;
};

// The library's open connection to `path`, found in Qt's connection registry.
std::optional<QSqlDatabase> libraryConnection(const QString& path)
{
    for (const QString& connectionName : QSqlDatabase::connectionNames()) {
        // The false argument looks the connection up without opening it. Otherwise the search
        // itself could open a closed connection and spoil the checks that expect one to be closed.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        // The embedded driver opens the file as a URI ("file:///...?mode=rw").
        const QString name = db.databaseName();
        const QString file = name.startsWith("file:") ? QUrl(name).toLocalFile() : name;
        if (db.isOpen() && file == path)
            return db;
    }
    return std::nullopt;
}

// The session's current company (NaN when it is null or there is no open connection).
double sessionCompany(const QString& path)
{
    // NaN is unequal to every number, so an EXPECT_EQ on the result fails when the connection is
    // missing or the company is null.
    auto db = libraryConnection(path);
    if (!db)
        return std::nan("");
    QSqlQuery q(*db);
    // Runs on the library's own connection, because the current company belongs to that session.
    if (!q.exec("SELECT QORVA__PKG_QORVA__GET_EMPRESA()") || !q.next() || q.value(0).isNull())
        return std::nan("");
    return q.value(0).toDouble();
}

class HostLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The environment belongs to the whole process, so it is set again before each test. A
        // test that changes the role password therefore does not affect the next one.
        qunsetenv("R14_CONFIG");
        qputenv("R14_DRIVER", "sqlite");
        qputenv("R14_ROLE_PASSWORD", kDemoRole);
        // QFile::copy does not overwrite, which is no obstacle here because each test has its own
        // new directory.
        ASSERT_TRUE(QFile::copy(demoTemplate(), db));
    }

    // Without a company the DEFAULT COMPANY line is left out altogether, which is a different
    // input from a line with an empty value.
    QByteArray settings(const char* company = nullptr) const
    {
        QByteArray s = "SERVER NAME=" + db.toLocal8Bit() + "\r\nUSER NAME=DEMO\r\nPASSWORD=demo\r\n";
        if (company)
            s += QByteArray("DEFAULT COMPANY=") + company + "\r\n";
        return s;
    }

    // Must stay above the path, whose initializer uses it.
    r14::test::TempDir dir;
    QString db = dir.file("host.db");
};

// `nm -D <which>` of the library; nullopt without nm.
std::optional<QByteArray> dynamicSymbols(const char* which)
{
    const QString nm = QStandardPaths::findExecutable("nm");
    if (nm.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(nm, {"-D", QString::fromLatin1(which), R14_SO_PATH});
    EXPECT_TRUE(p.waitForFinished(60000));
    return p.readAllStandardOutput();
}

TEST_F(HostLibrary, ExportsExactlyTheFourEntryPoints)
{
    LoadedLibrary lib;
    ASSERT_TRUE(lib.isLoaded());
    EXPECT_TRUE(lib.DBSyncXE && lib.SetEmpresa && lib.Ex && lib.LibExit);

    const std::optional<QByteArray> symbols = dynamicSymbols("--defined-only");
    if (!symbols)
        GTEST_SKIP() << "nm is not installed";
    QStringList names;
    for (const QByteArray& line : symbols->split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        // Only text and data symbols can be ours; the sanitizer runtime adds none of these.
        if (parts.size() == 3 && QByteArray("TtDdBbRr").contains(parts[1]))
            names.append(QString::fromLatin1(parts[2]));
    }
    names.removeIf([](const QString& n) { return n.startsWith("_init") || n.startsWith("_fini")
                                                 || n.startsWith("__asan") || n.startsWith("__ubsan")
                                                 || n.startsWith("__sanitizer") || n.startsWith("__lsan"); });
    names.sort();
    EXPECT_EQ(names, QStringList({"DBSyncXE", "Ex_F_RMapeamentoExpedicaoQuatosV6", "LibExit", "SetEmpresa"}));
}

// A thread-local object with a destructor registers a thread-exit handler against the library,
// and glibc then keeps the library mapped until that thread ends: dlclose would unload nothing.
TEST_F(HostLibrary, RegistersNoThreadExitHandlerThatWouldKeepItMapped)
{
    const std::optional<QByteArray> imports = dynamicSymbols("--undefined-only");
    if (!imports)
        GTEST_SKIP() << "nm is not installed";
    ASSERT_TRUE(imports->contains("dlopen")) << "nm listed the library's imports";
    EXPECT_FALSE(imports->contains("__cxa_thread_atexit")) << imports->constData();
}

TEST_F(HostLibrary, ReadsTheSettingsTextByTheHostRules)
{
    // A database file whose path holds "=", to show the value keeps everything after the first.
    const QString eqDb = dir.file("a=b.db");
    ASSERT_TRUE(QFile::copy(demoTemplate(), eqDb));
    const QByteArray path = db.toLocal8Bit();
    // A null error means that the call must return normally and leave the given company. Otherwise
    // it must throw a message that starts with the given text. A company that is missing, empty or
    // not a number is expected as 0, not as null.
    const struct { const char* why; std::optional<QByteArray> text; const char* error; double company; } cases[] = {
        {"CR LF, company 12", "SERVER NAME=" + path + "\r\nUSER NAME=DEMO\r\nPASSWORD=demo\r\nDEFAULT COMPANY=12", nullptr, 12},
        {"lower-case names, lone LF, no company", "server name=" + path + "\nuser name=DEMO\npassword=demo\n", nullptr, 0},
        {"lone CR, empty company", "SERVER NAME=" + path + "\rUSER NAME=DEMO\rPASSWORD=demo\rDEFAULT COMPANY=", nullptr, 0},
        {"company that is not a number", "SERVER NAME=" + path + "\nUSER NAME=DEMO\nPASSWORD=demo\nDEFAULT COMPANY=doze", nullptr, 0},
        {"value with =", "SERVER NAME=" + eqDb.toLocal8Bit() + "\nUSER NAME=DEMO\nPASSWORD=demo\nDEFAULT COMPANY=2", nullptr, 2},
        {"first of two USER NAME lines wins", "SERVER NAME=" + path + "\nUSER NAME=DEMO\nUSER NAME=NINGUEM\nPASSWORD=demo", nullptr, 0},
        {"first of two USER NAME lines wins (refused)", "SERVER NAME=" + path + "\nUSER NAME=NINGUEM\nUSER NAME=DEMO\nPASSWORD=demo", "ORA-01017", 0},
        {"blank before = is not SERVER NAME", "SERVER NAME =" + path + "\nUSER NAME=DEMO\nPASSWORD=demo", "", 0},
        {"blank after = belongs to the value", "SERVER NAME= " + path + "\nUSER NAME=DEMO\nPASSWORD=demo", "", 0},
        {"empty text", QByteArray(""), "", 0},
        {"null pointer", std::nullopt, "", 0},
    };
    for (const auto& c : cases) {
        // Each case loads the library anew, so no session from the case before can answer for it.
        LoadedLibrary lib;
        ASSERT_TRUE(lib.isLoaded());
        const std::optional<QString> error = LoadedLibrary::raised(
            [&] { lib.DBSyncXE(0, 0, c.text ? c.text->constData() : nullptr); });
        if (c.error) {
            EXPECT_TRUE(error.has_value()) << c.why;
            EXPECT_TRUE(error.value_or("").startsWith(c.error)) << c.why << ": " << qPrintable(error.value_or(""));
            // The comparison is case-sensitive, so the user name DEMO may appear in the message
            // while the password may not.
            EXPECT_FALSE(error.value_or("").contains("demo")) << c.why << ": no password in the text";
        } else {
            EXPECT_FALSE(error.has_value()) << c.why << ": " << qPrintable(error.value_or(""));
            // The text is dereferenced without a check here, so a case that expects success must
            // have one.
            const QString opened = c.text->contains("a=b") ? eqDb : db;
            EXPECT_EQ(sessionCompany(opened), c.company) << c.why;
        }
    }
}

TEST_F(HostLibrary, SetEmpresaChangesTheCompanyOfTheOpenSession)
{
    LoadedLibrary lib;
    // Other tests pass 0 for the first two arguments. With 7 and 8 the company still comes from
    // the settings text.
    lib.DBSyncXE(7, 8, settings("12").constData());
    EXPECT_EQ(sessionCompany(db), 12);
    // A fraction shows that the value stays a double on its way to the session. The 0 set next
    // must be stored as a number, since a null would read back as NaN.
    lib.SetEmpresa(3.5);
    EXPECT_EQ(sessionCompany(db), 3.5);
    lib.SetEmpresa(0);
    EXPECT_EQ(sessionCompany(db), 0);
}

// Other settings log on again in the call itself; the same settings keep the session, and
// with it the company SetEmpresa set.
TEST_F(HostLibrary, ASecondDBSyncXEReconnectsOnlyForOtherSettings)
{
    LoadedLibrary lib;
    lib.DBSyncXE(0, 0, settings("12").constData());
    lib.SetEmpresa(5);
    lib.DBSyncXE(0, 0, settings("12").constData());
    EXPECT_EQ(sessionCompany(db), 5) << "the same settings keep the session";
    lib.DBSyncXE(0, 0, settings("7").constData());
    EXPECT_EQ(sessionCompany(db), 7) << "another DEFAULT COMPANY is a new session now";
    const std::optional<QString> error = LoadedLibrary::raised([&] {
        lib.DBSyncXE(0, 0, ("SERVER NAME=" + db.toLocal8Bit() + "\nUSER NAME=DEMO\nPASSWORD=wrong\n").constData());
    });
    ASSERT_TRUE(error.has_value()) << "a wrong password fails in the call that gives it";
    EXPECT_TRUE(error->startsWith("ORA-01017")) << qPrintable(*error);
    EXPECT_FALSE(libraryConnection(db).has_value());
}

TEST_F(HostLibrary, ConnectFailuresReachTheHostWithTheDatabaseTextAndNoPassword)
{
    const struct
    {
        const char* why;
        QByteArray settings;
        const char* role;
        const char* expected;
    } cases[] = {
        {"wrong password", "SERVER NAME=" + db.toLocal8Bit() + "\nUSER NAME=DEMO\nPASSWORD=Segredo42", kDemoRole,
         "ORA-01017"},
        {"wrong role password", settings(), "ROLEERRADA0000000000000000000", "ORA-01979"},
        // The text's last bytes begin a UTF-8 sequence that never ends: they are not nothing.
        {"a stray Latin-1 byte after the password",
         "SERVER NAME=" + db.toLocal8Bit() + "\nUSER NAME=DEMO\nPASSWORD=demo\xE9", kDemoRole, "ORA-01017"},
        {"the password and half a sequence",
         "SERVER NAME=" + db.toLocal8Bit() + "\nUSER NAME=DEMO\nPASSWORD=demo\xE2\x82", kDemoRole, "ORA-01017"},
        {"the user and half a sequence", "SERVER NAME=" + db.toLocal8Bit() + "\nPASSWORD=demo\nUSER NAME=DEMO\xC3",
         kDemoRole, "ORA-01017"},
    };
    for (const auto& c : cases) {
        qputenv("R14_ROLE_PASSWORD", c.role);
        LoadedLibrary lib;
        const std::optional<QString> error = LoadedLibrary::raised([&] { lib.DBSyncXE(0, 0, c.settings.constData()); });
        ASSERT_TRUE(error.has_value()) << c.why;
        EXPECT_TRUE(error->startsWith(c.expected)) << c.why << ": " << qPrintable(*error);
        EXPECT_FALSE(error->contains("Segredo42") || error->contains(c.role) || error->contains("demo")) << c.why;
        EXPECT_FALSE(libraryConnection(db).has_value()) << c.why << ": left closed";
    }
}

TEST_F(HostLibrary, LibExitFreesTheSessionOnceAndLaterCallsFailClearly)
{
    LoadedLibrary lib;
    lib.DBSyncXE(0, 0, settings().constData());
    ASSERT_TRUE(libraryConnection(db).has_value());
    lib.LibExit();
    EXPECT_FALSE(libraryConnection(db).has_value()) << "the connection closes with the session module";
    // The session is already gone, so the second call must return normally and not free it again.
    EXPECT_EQ(LoadedLibrary::raised([&] { lib.LibExit(); }), std::nullopt) << "a second call frees nothing";
    // The session no longer exists, so the call must throw a message that names LibExit as the
    // cause.
    const std::optional<QString> error = LoadedLibrary::raised([&] { lib.SetEmpresa(1); });
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains("LibExit")) << qPrintable(*error);
}

// Qt's list of connections is the whole process's: the host's own entries, even under names
// the library once gave its own, and a second copy of the library (another file, statics of
// its own) keep theirs.
TEST_F(HostLibrary, EachCopyKeepsItsOwnSessionAndLeavesTheHostsConnectionsAlone)
{
    // A host with connections of its own runs its application object (Qt drops every
    // connection when the application object goes).
    int argc = 1;
    char arg0[] = "host";
    char* argv[] = {arg0, nullptr};
    QApplication app(argc, argv);
    QStringList hostConnections;
    for (int n = 1; n <= 4; ++n) {
        const QString name = QStringLiteral("r14_db_%1").arg(n);
        QSqlDatabase own = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        own.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(own.open());
        hostConnections << name;
    }
    ASSERT_TRUE(QDir().mkpath(dir.file("copy")));
    const QString copy = dir.file("copy/libr14quartos.so");
    ASSERT_TRUE(QFile::copy(QStringLiteral(R14_SO_PATH), copy));
    const QString otherDb = dir.file("other.db");
    ASSERT_TRUE(QFile::copy(demoTemplate(), otherDb));
    {
        LoadedLibrary first;
        LoadedLibrary second(copy);
        first.DBSyncXE(0, 0, settings("12").constData());
        second.DBSyncXE(0, 0, ("SERVER NAME=" + otherDb.toLocal8Bit() + "\nUSER NAME=DEMO\nPASSWORD=demo\n"
                               "DEFAULT COMPANY=3\n").constData());
        EXPECT_EQ(sessionCompany(db), 12);
        EXPECT_EQ(sessionCompany(otherDb), 3);
        first.SetEmpresa(5);
        EXPECT_EQ(sessionCompany(otherDb), 3) << "SetEmpresa of one copy leaves the other's session";
        second.LibExit();
        second.unload();
        EXPECT_FALSE(libraryConnection(otherDb).has_value());
        EXPECT_EQ(sessionCompany(db), 5) << "the first copy's session goes on";
        first.LibExit();
    }
    for (const QString& name : hostConnections) {
        QSqlDatabase own = QSqlDatabase::database(name, false);
        EXPECT_TRUE(own.isOpen()) << qPrintable(name);
        EXPECT_EQ(own.databaseName(), QStringLiteral(":memory:")) << qPrintable(name);
        EXPECT_EQ(own.driverName(), QStringLiteral("QSQLITE")) << qPrintable(name);
        own.close();
        own = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
}

TEST_F(HostLibrary, UnloadReleasesTheApplicationObjectItCreated)
{
    // The test proves nothing if an application object already exists, so earlier tests must have
    // released theirs.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    {
        LoadedLibrary lib;
        // Checked before any exported function is called, so loading alone must create the object.
        // The cast requires a QApplication, since a QCoreApplication could not show windows.
        EXPECT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr)
            << "the library made its own application object";
        lib.DBSyncXE(0, 0, settings("1").constData());
        lib.unload();
    }
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    // RTLD_NOLOAD loads nothing and returns a handle only if the library is still in memory, so
    // null proves that dlclose removed it.
    EXPECT_EQ(dlopen(R14_SO_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library is really unloaded";
    EXPECT_FALSE(libraryConnection(db).has_value());
}

TEST_F(HostLibrary, UsesTheHostApplicationObjectAndLeavesItRunning)
{
    // QApplication keeps references to argc and argv, so they are declared first and outlive it.
    int argc = 1;
    char arg0[] = "host";
    char* argv[] = {arg0, nullptr};
    auto app = std::make_unique<QApplication>(argc, argv);
    {
        LoadedLibrary lib;
        EXPECT_EQ(QCoreApplication::instance(), app.get());
        lib.DBSyncXE(0, 0, settings("4").constData());
        EXPECT_EQ(sessionCompany(db), 4);
        lib.unload();
    }
    // Unloading must not delete an application object that the library did not create.
    EXPECT_EQ(QCoreApplication::instance(), app.get());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << "no window of the library stays open";
    EXPECT_FALSE(libraryConnection(db).has_value());

    // A host that ends its application object before unloading the library.
    LoadedLibrary lib;
    // This is a second load in the same process, with the host's application object still in
    // place.
    lib.DBSyncXE(0, 0, settings("4").constData());
    // The library is still loaded here, so the connection must close when the application object
    // goes and not wait for the unload, which then has to work without one.
    app.reset();
    EXPECT_FALSE(libraryConnection(db).has_value()) << "released with the host's application object";
    lib.unload();
}

// The report window runs code that keeps per-thread caches; once they exist the loader can no
// longer unload the library from this thread, so the tests that show it come last.

// Closes the first modal window that appears and records what it was.
struct ModalSeen
{
    QString warning;
    bool form = false;

    // Call this before the blocking call, whose modal event loop fires the timer. The object is
    // captured by pointer and must stay alive until then.
    void watch()
    {
        QTimer::singleShot(0, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // The message box is tested first because it is modal too. Any other modal window
            // counts as the report.
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                warning = box->text();
                box->accept();
            } else if (modal) {
                form = true;
                modal->close();
            }
        });
    }
};

TEST_F(HostLibrary, ModalReportChecksTheServerClockAndFreesTheWindow)
{
    // An offset of -86400 seconds puts the server 24 hours back, far outside the three hours
    // allowed.
    const struct { const char* why; int serverOffsetSecs; bool shown; } cases[] = {
        {"clocks agree", 0, true},
        {"server a day behind", -86400, false},
    };
    for (const auto& c : cases) {
        LoadedLibrary lib;
        lib.DBSyncXE(0, 0, settings("1").constData());
        {
            // A second connection changes the file beside the library's own. The block ends its
            // life before the report is opened.
            r14::hostdb::SqliteDatabase file(db, r14::hostdb::SqliteDatabase::Mode::OpenExisting);
            // Both cases use the same file, so a date left by an earlier case is removed. With no
            // row the server is expected to agree with the local clock.
            r14::hostdb::execSql(file.handle(), "DELETE FROM \"QORVA.FIXED_DATE\"");
            if (c.serverOffsetSecs != 0)
                r14::hostdb::execSql(file.handle(),
                    QString("INSERT INTO \"QORVA.FIXED_DATE\"(VALOR) VALUES ('%1')")
                        .arg(QDateTime::currentDateTime().addSecs(c.serverOffsetSecs).toString("yyyy-MM-dd HH:mm:ss")));
        }
        ModalSeen seen;
        seen.watch();
        // The second argument, 1, asks for a modal window, so the call returns only after the
        // timer has closed it.
        const std::optional<QString> error = LoadedLibrary::raised([&] { lib.Ex(0, 1); });
        EXPECT_FALSE(error.has_value()) << c.why << ": " << qPrintable(error.value_or(""));
        EXPECT_EQ(seen.form, c.shown) << c.why;
        EXPECT_EQ(seen.warning, c.shown ? QString() : QStringLiteral("Data/hora do servidor é muito diferente do computador local."))
            << c.why;
        // Deferred deletions wait for an event loop, and none runs here, so they are carried out
        // by hand before the windows are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible()) << c.why << ": the report window is freed, not left open";
    }
}

} // namespace
#endif

// The offscreen platform lets the windows work without a display, and it is set only when the
// caller has chosen none. It must be in place before the first QApplication is made, which reads
// it.
int main(int argc, char** argv)
{
    // No application object here: the library must make its own unless a test makes one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
