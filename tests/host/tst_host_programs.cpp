// Host programs that link Qt Widgets only, as a host does, run as separate processes through
// the library's lifecycle: whatever the library meets, the host process must end normally.

#include "hostdb/demo_database.h"
#include "hostdb/host_fixture.h"
#include "support/latin1_locale.h"
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <iostream>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// The build's host program; on Windows named beside this test, which runs in the same folder.
QString hostProgram()
{
    const QString program = QStringLiteral(R14_HOST_PROGRAM);
    return QFileInfo(program).isAbsolute() ? program : QCoreApplication::applicationDirPath() + u'/' + program;
}

struct HostRun
{
    int exitCode = -1;
    bool crashed = false;
    QString out;
    QString err;
    QByteArray rawOut; // what() as the host received it, byte for byte
};

class HostPrograms : public ::testing::Test
{
protected:
    void SetUp() override
    {
        r14::hostdb::test::HostFixture fixture(database);
        if (!userPassword.isEmpty())
            fixture.addUser(QStringLiteral("DEMO"), userPassword);
    }

    // `embedded`: the embedded driver with the demo role password, else the default driver
    // (Oracle, whose Qt plugin this machine lacks, so every connect fails).
    HostRun run(const QString& scenario, bool embedded,
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment(),
                const QString& workingDir = QString(), bool databaseArgument = false)
    {
        env.remove(QStringLiteral("R14_CONFIG"));
        env.remove(QStringLiteral("R14_DRIVER"));
        env.remove(QStringLiteral("R14_ROLE_PASSWORD"));
        if (!driver.isEmpty())
            env.insert(QStringLiteral("R14_DRIVER"), driver);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (embedded) {
            env.insert(QStringLiteral("R14_DRIVER"), QStringLiteral("sqlite"));
            env.insert(QStringLiteral("R14_ROLE_PASSWORD"), QString::fromLatin1(r14::hostdb::kDemoRolePassword));
        }
        QProcess host;
        host.setProcessEnvironment(env);
        host.setWorkingDirectory(workingDir);
        QStringList args{scenario};
        if (embedded || databaseArgument)
            args << database;
        host.start(program, args);
        EXPECT_TRUE(host.waitForFinished(120000)) << qPrintable(scenario);
        // A Windows program's standard output ends its lines with CR LF.
        const QByteArray out = host.readAllStandardOutput().replace("\r\n", "\n");
        return {host.exitCode(), host.exitStatus() == QProcess::CrashExit, QString::fromUtf8(out),
                QString::fromUtf8(host.readAllStandardError()), out};
    }

    // This process's environment with `options` added to AddressSanitizer's (a plain build
    // ignores them).
    static QProcessEnvironment withAsanOptions(const char* options)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString before = env.value(QStringLiteral("ASAN_OPTIONS"));
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   (before.isEmpty() ? QString() : before + u':') + QLatin1StringView(options));
        return env;
    }

    static void expectNormalEnd(const HostRun& host)
    {
        EXPECT_FALSE(host.crashed) << qPrintable(host.out) << qPrintable(host.err);
        EXPECT_EQ(host.exitCode, 0) << qPrintable(host.out) << qPrintable(host.err);
        EXPECT_TRUE(host.out.endsWith("host done\n")) << qPrintable(host.out);
    }

    r14::test::TempDir dir;
    QString database = dir.file(QStringLiteral("host.db"));
    QString userPassword; // the DEMO user's password, when not the demo one
    QString program = hostProgram();
    QString driver; // R14_DRIVER of a run that is not `embedded`, when set
};

TEST_F(HostPrograms, EveryLifecycleEndsTheHostNormally)
{
    const struct { const char* scenario; bool embedded; QStringList expected; const char* asanOptions = nullptr; } cases[] = {
        {"sample", false, {"r14quartos: Cannot connect"}},
        {"sample", true, {"connected"}},
        {"company-first", false, {"r14quartos: "}},
        {"modeless-then-connect-fails", true, {"visible windows: 1", "r14quartos: Cannot connect"}},
        {"application-deleted-before-unload", true, {"visible windows: 1"}},
        {"application-deleted-no-unload", true, {"visible windows: 1"}},
        {"core-application-only", false,
         {"r14quartos: the library failed to load: the library needs a QApplication"}},
        {"three-cycles", true, {"cycle 1 connected", "cycle 2 connected", "cycle 3 connected"}},
        // Before DBSyncXE nothing tries to log on with empty settings.
        {"company-first", true, {"r14quartos: not connected: DBSyncXE was not called\n"}},
        {"report-first", true, {"r14quartos: not connected: DBSyncXE was not called\n"}},
        // A window that outlives its session refuses every command with a message.
        {"libexit-with-modeless-window", true,
         {"click B_Visualiza\nmessage: not connected: the library's database session was released (LibExit)",
          "click B_Imprime\nmessage: not connected: the library's database session was released (LibExit)",
          "click SpeedButton1\nmessage: the lookup dialogs are not loaded",
          "leave edtFamilia\nmessage: the library's session module does not exist", "window closed: yes"}},
        {"libexit-during-modal-report", true,
         {"LibExit done\nclick B_Visualiza\nmessage: not connected: the library's database session was released",
          "modal report returned"}},
        // A lookup whose dialog LibExit freed inside its loop returns "nothing chosen".
        {"libexit-during-single-lookup", true,
         {"open: r14::lookup::TF_PesquisaGlobal7\nlookup returned\nclick B_Visualiza\nmessage: not connected"}},
        {"libexit-during-multiple-lookup", true,
         {"open: r14::lookup::TF_PesquisaGlobal7Report\nlookup returned\nclick B_Visualiza\nmessage: not connected"}},
        {"worker-thread", true,
         {"r14quartos: DBSyncXE was called on a thread that is not the GUI thread",
          "r14quartos: SetEmpresa was called on a thread that is not the GUI thread",
          "r14quartos: Ex_F_RMapeamentoExpedicaoQuatosV6 was called on a thread that is not the GUI thread",
          "r14quartos: LibExit was called on a thread that is not the GUI thread", "connected on the GUI thread\nhost done"}},
        // Other settings take effect in the call: a wrong password fails there, not later.
        {"second-dbsyncxe", true,
         {"same settings kept the session\nr14quartos: ORA-01017: invalid username/password; logon denied\n",
          "reconnected"}},
        {"sqlite-statistics", true, {"sqlite memory counted: yes"}},
        // The library's own application object is left to the end of the process on purpose
        // (destroying it would break the host's), and unmapped code cannot free it then.
        // On Windows the library starts at its first call, so a QApplication made after the
        // loading but before that call is the one it uses.
        {"application-after-load", true,
         kWindows ? QStringList{"host application still usable: yes"}
                  : QStringList{"r14quartos: DBSyncXE: the host created its QApplication after loading the library",
                                "host application still usable: yes"},
         "detect_leaks=0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scenario) + (c.embedded ? " (embedded)" : " (default driver)"));
        const HostRun host = run(QString::fromLatin1(c.scenario), c.embedded,
                                 c.asanOptions ? withAsanOptions(c.asanOptions) : QProcessEnvironment::systemEnvironment());
        expectNormalEnd(host);
        for (const QString& text : c.expected)
            EXPECT_TRUE(host.out.contains(text)) << qPrintable(text) << " not in:\n" << qPrintable(host.out);
    }
}

// The preview of a report with rows (the demo's, every date filter off) is open when the
// host's timer calls LibExit; its paging, printing and export follow, then the window's command.
TEST_F(HostPrograms, LibExitUnderAnOpenPreviewLeavesItsCommandsHarmless)
{
    if (kWindows)
        GTEST_SKIP() << "under Wine the preview's export (B_Exporta) does not return: its save dialog "
                        "never reaches the host program's closer";
    database = dir.file(QStringLiteral("demo.db"));
    r14::hostdb::DemoOptions options;
    options.quarters = 20;
    r14::hostdb::createDemoDatabase(database, options);
    const HostRun host = run(QStringLiteral("libexit-during-preview"), true);
    expectNormalEnd(host);
    EXPECT_TRUE(host.out.contains("open: r14::forms::TCF_Preview7\n")) << qPrintable(host.out);
    EXPECT_TRUE(host.out.contains(
        "preview closed\nclick B_Visualiza\nmessage: not connected: the library's database session was released"))
        << qPrintable(host.out);
}

// On Windows FreeLibrary leaves the library in the process (it pins itself at its first call,
// since Qt keeps pointers into it): each LoadLibraryW gets the same copy, whose DBSyncXE after
// LibExit starts a new session, and the modeless windows stay until their user closes them.
TEST_F(HostPrograms, EachDlcloseUnloadsTheLibraryAfterAReport)
{
    // AddressSanitizer keeps freed memory aside to catch late uses (256 MB of it by default),
    // which is no growth of ours.
    const HostRun host = run(QStringLiteral("report-cycles"), true, withAsanOptions("quarantine_size_mb=0"));
    expectNormalEnd(host);
    EXPECT_TRUE(host.out.contains("cycle 20 report open\n")) << qPrintable(host.out);
    EXPECT_FALSE(host.out.contains("r14quartos: ")) << qPrintable(host.out);
    EXPECT_EQ(host.out.count("still mapped"), kWindows ? 20 : 0) << qPrintable(host.out);
    EXPECT_EQ(host.out.count("window left"), kWindows ? 20 : 0) << qPrintable(host.out);
    const QRegularExpressionMatch growth = QRegularExpression("growth after cycle 5: (-?\\d+) MB").match(host.out);
    ASSERT_TRUE(growth.hasMatch()) << qPrintable(host.out);
    EXPECT_LT(growth.captured(1).toInt(), 40) << "memory stays flat over cycles 5 to 20";
}

TEST_F(HostPrograms, MessagesReachTheHostCutToAReadableLength)
{
    const HostRun host = run(QStringLiteral("long-database-name"), true);
    expectNormalEnd(host);
    const QString line = host.out.section(u'\n', 0, 0);
    EXPECT_TRUE(line.startsWith("r14quartos: Cannot open the database \"/nonexistent/xxx")) << qPrintable(line.left(200));
    EXPECT_LE(line.size(), 1100) << "a megabyte of database name is cut";
    EXPECT_TRUE(line.contains(" [...] ")) << qPrintable(line.left(200));
    EXPECT_TRUE(line.contains("xxx.db\": the file does not exist")) << "the reason at the end stays";
}

// The library found by a relative name through a link in another folder, whose real folder's
// name is not valid UTF-8; the host changes its working folder before it connects.
TEST_F(HostPrograms, FindsTheSettingsFileBesideTheLibrarysRealFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "links and folder names that are not UTF-8 are POSIX file-system cases";
#else
    const QByteArray realFolder = QFile::encodeName(dir.path()) + "/real\xe7";
    const QString linkFolder = dir.file(QStringLiteral("link"));
    ASSERT_EQ(::mkdir(realFolder.constData(), 0700), 0);
    ASSERT_TRUE(QDir().mkpath(linkFolder));
    const QByteArray library = realFolder + "/libr14quartos.so";
    const QByteArray conf = realFolder + "/r14quartos.conf";
    // Qt cannot name a folder that is not valid UTF-8, so the temporary folder's clean-up
    // would miss this one.
    const auto removeRealFolder = qScopeGuard([&] {
        ::unlink(conf.constData());
        ::unlink(library.constData());
        ::rmdir(realFolder.constData());
    });
    QFile source(QStringLiteral(R14_SO_PATH));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    {
        const int fd = ::open(library.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0700);
        ASSERT_GE(fd, 0);
        const QByteArray bytes = source.readAll();
        ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
    }
    ASSERT_EQ(::symlink("../real\xe7/libr14quartos.so", QFile::encodeName(linkFolder + "/libr14quartos.so").constData()), 0);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("R14_HOST_LIBRARY"), QStringLiteral("./libr14quartos.so"));

    {
        SCOPED_TRACE("no settings file: the message says where it was looked for");
        const HostRun host = run(QStringLiteral("load-then-change-folder"), false, env, linkFolder);
        expectNormalEnd(host);
        EXPECT_TRUE(host.rawOut.contains("(deployment settings: no settings file " + QFile::encodeName(dir.path()) + "/real"))
            << qPrintable(host.out);
        EXPECT_TRUE(host.rawOut.contains("/r14quartos.conf)\n")) << qPrintable(host.out);
    }
    {
        SCOPED_TRACE("the file beside the real library chooses the embedded driver");
        const int fd = ::open(conf.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray text = QByteArray("driver = sqlite\nrole_password = ") + r14::hostdb::kDemoRolePassword + "\n";
        ASSERT_EQ(::write(fd, text.constData(), size_t(text.size())), text.size());
        ::close(fd);
        const HostRun host = run(QStringLiteral("load-then-change-folder"), false, env, linkFolder, true);
        expectNormalEnd(host);
        EXPECT_TRUE(host.out.contains("connected\nhost done\n")) << qPrintable(host.out);
    }
#endif
}

// On Windows a failure reaches the host as the library's structured exception, which a host of
// any language catches, with the message in UTF-16 and in the ANSI code page (Wine's is 1252
// here, as on a pt-BR Windows); a C++ host that asks for it gets the C++ exception instead.
// Elsewhere it is always the C++ exception, in the locale's encoding (UTF-8 here).
TEST_F(HostPrograms, FailuresReachTheHostInTheFormItCatches)
{
    const QByteArray utf8 = "r14quartos: Cannot open the database \"/nonexistent/relat\xc3\xb3rio.db\": the file does not exist";
    const QByteArray ansi = "Cannot open the database \"/nonexistent/relat\xf3rio.db\": the file does not exist";
    const struct { const char* why; const char* hostErrors; bool structured; QList<QByteArray> expected; } cases[] = {
        {"by default", nullptr, kWindows,
         kWindows ? QList<QByteArray>{utf8, "\nstructured exception 0xe0523134, 4 arguments, 8-bit text: " + ansi}
                  : QList<QByteArray>{utf8}},
        {"a C++ host asks for C++ exceptions", "c++", false,
         {kWindows ? "r14quartos: " + ansi : utf8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (c.hostErrors)
            env.insert(QStringLiteral("R14_HOST_ERRORS"), QString::fromLatin1(c.hostErrors));
        else
            env.remove(QStringLiteral("R14_HOST_ERRORS"));
        // The settings text in the host's 8-bit encoding: the ANSI code page, or UTF-8 here.
        const HostRun host = run(kWindows ? QStringLiteral("latin1-database-name") : QStringLiteral("utf8-database-name"),
                                 true, env);
        expectNormalEnd(host);
        for (const QByteArray& text : c.expected)
            EXPECT_TRUE(host.rawOut.contains(text)) << text.constData() << " not in:\n" << host.rawOut.constData();
        EXPECT_EQ(host.rawOut.contains("structured exception"), c.structured) << qPrintable(QString::fromLatin1(host.rawOut));
    }
}

// The folder `cmake --install` makes for a Windows host, with the host program beside the
// library (the build copies it there): it runs with no other folder on its search path and no
// plugin folder of Qt's, so the folder itself must hold every DLL, plugin and setting. The
// ODBC driver setting reaches Qt's ODBC plugin, whose driver manager answers for itself.
TEST_F(HostPrograms, RunsFromTheWindowsDeploymentFolderAlone)
{
    if (!kWindows)
        GTEST_SKIP() << "the deployment folder is the Windows build's (cmake/windows_deployment.cmake)";
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/deployed-host");
    program = folder + QStringLiteral("/r14_host_program.exe");
    ASSERT_TRUE(QFileInfo::exists(program)) << qPrintable(program);
    for (const char* file : {"qt.conf", "translations/qtbase_pt_BR.qm", "platforms/qwindows.dll",
                             "sqldrivers/qsqlodbc.dll", "libstdc++-6.dll", "sqlite3.dll"})
        EXPECT_TRUE(QFileInfo::exists(folder + u'/' + QLatin1StringView(file))) << file;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("WINEPATH"));
    env.remove(QStringLiteral("QT_PLUGIN_PATH"));
    env.insert(QStringLiteral("PATH"), QStringLiteral("C:\\windows\\system32;C:\\windows"));
    const struct { const char* why; bool embedded; const char* driver; QStringList expected; } cases[] = {
        {"the embedded database through Qt's SQLite plugin", true, "", {"connected\n"}},
        {"Oracle without its Qt plugin", false, "",
         {"r14quartos: Cannot connect: the Oracle database driver (Qt plugin QOCI) is not installed",
          "structured exception 0xe0523134, 4 arguments"}},
        {"ODBC", false, "odbc",
         {"r14quartos: Cannot connect to \"R14_NO_SUCH_SERVICE\": [unixODBC][Driver Manager]Data source name not found",
          "structured exception 0xe0523134, 4 arguments"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        driver = QString::fromLatin1(c.driver);
        const HostRun host = run(QStringLiteral("sample"), c.embedded, env);
        expectNormalEnd(host);
        for (const QString& text : c.expected)
            EXPECT_TRUE(host.out.contains(text)) << qPrintable(text) << " not in:\n" << qPrintable(host.out);
    }
}

class Latin1HostProgram : public HostPrograms
{
protected:
    void SetUp() override
    {
        userPassword = QStringLiteral("senhaçã");
        HostPrograms::SetUp();
    }
};

// What a host reads from what() is in the locale's encoding, as the settings it wrote.
TEST_F(Latin1HostProgram, MessagesReachTheHostInTheLocaleEncoding)
{
    if (!r14::test::makeLatin1Locale(dir.path()))
        GTEST_SKIP() << "localedef or the pt_BR locale sources are missing (Debian package locales)";
    const HostRun host = run(QStringLiteral("latin1-database-name"), true, r14::test::latin1Environment(dir.path()));
    expectNormalEnd(host);
    EXPECT_TRUE(host.rawOut.contains("\"/nonexistent/relat\xf3rio.db\": the file does not exist"))
        << qPrintable(QString::fromLatin1(host.rawOut));
}

TEST_F(Latin1HostProgram, ReadsTheSettingsTextInTheLocaleEncoding)
{
    if (!r14::test::makeLatin1Locale(dir.path()))
        GTEST_SKIP() << "localedef or the pt_BR locale sources are missing (Debian package locales)";
    const HostRun host = run(QStringLiteral("latin1-password"), true, r14::test::latin1Environment(dir.path()));
    EXPECT_EQ(host.exitCode, 0) << qPrintable(host.out) << qPrintable(host.err);
    EXPECT_TRUE(host.out.contains("connected\n")) << qPrintable(host.out);
    // ORA-01017 is Oracle's error for an invalid user name or password.
    EXPECT_FALSE(host.out.contains("ORA-01017")) << qPrintable(host.out);
}

class HostProgramPasswords : public HostPrograms
{
protected:
    void SetUp() override
    {
        userPassword = QString::fromLatin1(kUserPassword);
        HostPrograms::SetUp();
    }
    static constexpr char kUserPassword[] = "R14HOSTUSERSECRET";
};

// The library keeps one copy of each password it was given, for its reconnects, and none after
// LibExit: the copies it made to decode the settings text, check the logon and run the role
// statement are overwritten, not only freed. Counted in UTF-16, the library's own texts; the
// user's password never reaches SQLite, so none of it may be left as bytes either (the role
// statement's bytes are SQLite's to free, which it does without overwriting them). No block
// the process frees may still hold one of our copies either: a look at each block as it goes,
// which memory reused at once cannot hide. The settings text is decoded by Qt (UTF-8) or by the
// system (CP1252, the Windows code page).
TEST_F(HostProgramPasswords, TheLibraryKeepsOneCopyOfEachPasswordAndNoneAfterLibExit)
{
#ifdef _WIN32
    GTEST_SKIP() << "the memory is counted through /proc and the allocator through LD_PRELOAD (Linux)";
#else
    const QString config = dir.file(QStringLiteral("r14quartos.conf"));
    const int fd = ::open(QFile::encodeName(config).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const QByteArray text = QByteArray("driver = sqlite\nrole_password = ") + r14::hostdb::kDemoRolePassword
        + "   # the demo role\n";
    ASSERT_EQ(::write(fd, text.constData(), size_t(text.size())), text.size());
    ::close(fd);
    const QString userPasswordFile = dir.file(QStringLiteral("user-password"));
    {
        QFile file(userPasswordFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kUserPassword);
    }
    const bool haveCp1252 = r14::test::makeLatin1Locale(dir.path(), QStringLiteral("CP1252"));
    const struct
    {
        const char* why;
        bool fromFile;
        const char* codePage; // null: UTF-8
    } cases[] = {
        {"role password from the environment", false, nullptr},
        {"role password from the settings file", true, nullptr},
        {"settings text in CP1252", false, "CP1252"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.codePage && !haveCp1252) {
            std::cout << "not run (no localedef or pt_BR/CP1252 sources): " << c.why << std::endl;
            continue;
        }
        const bool fromFile = c.fromFile;
        QProcessEnvironment env = c.codePage ? r14::test::latin1Environment(dir.path(), QString::fromLatin1(c.codePage))
                                             : QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("R14_TEST_USER_PASSWORD_FILE"), userPasswordFile);
        env.insert(QStringLiteral("R14_TEST_ROLE_PASSWORD"), QString::fromLatin1(r14::hostdb::kDemoRolePassword));
        if (fromFile)
            env.insert(QStringLiteral("R14_TEST_CONFIG"), config);
#if !defined(__SANITIZE_ADDRESS__) // AddressSanitizer's allocator is the process's own
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(R14_FREED_CHECK));
        env.insert(QStringLiteral("R14_TEST_FREED_TEXTS"),
                   QString::fromLatin1(kUserPassword) + u',' + QString::fromLatin1(r14::hostdb::kDemoRolePassword));
#endif
        const HostRun host = run(QStringLiteral("passwords-in-memory"), true, env);
        expectNormalEnd(host);
#if !defined(__SANITIZE_ADDRESS__)
        EXPECT_TRUE(host.err.contains("freed holding text 1: 0 bytes 0 utf16\n"))
            << "the user's password was released, not overwritten: " << qPrintable(host.err);
        EXPECT_TRUE(host.err.contains(QRegularExpression(QStringLiteral("freed holding text 2: \\d+ bytes 0 utf16\n"))))
            << "the role's password was released, not overwritten: " << qPrintable(host.err);
#endif
        EXPECT_TRUE(host.out.startsWith("r14quartos: ORA-01017: invalid username/password; logon denied\nlogged on"))
            << "only the wrong password is refused: " << qPrintable(host.out);
        EXPECT_TRUE(host.out.contains(QRegularExpression(
            QStringLiteral("logged on: user password 0 bytes 1 utf16, role password \\d+ bytes 1 utf16\n"))))
            << qPrintable(host.out);
        EXPECT_TRUE(host.out.contains(QRegularExpression(
            QStringLiteral("after LibExit: user password 0 bytes 0 utf16, role password \\d+ bytes 0 utf16\n"))))
            << qPrintable(host.out);
    }
#endif
}

} // namespace
