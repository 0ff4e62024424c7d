// The library and r14 as installed: the files a host's build and IT look for, r14 run from the
// installed tree with no library search path of its own, host programs built against the
// installed CMake package and pkg-config file, and the manual page against the program's help.
//
// By default the build is installed with `cmake --install` into a scratch root (DESTDIR).
// R14_INSTALLED_ROOT names a tree unpacked from the Debian packages instead, with
// R14_INSTALLED_PREFIX and R14_INSTALLED_LIBDIR when they differ from this build's.

#include "hostdb/demo_database.h"
#include "r14/version.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

namespace {

using r14::test::TempDir;

struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// A program run the way a user of the installed tree runs it: no LD_LIBRARY_PATH, no display,
// the embedded driver with the demo database's role password.
ProgramRun run(const QString& program, const QStringList& args, const QList<QPair<QString, QString>>& extraEnv = {},
               const QString& workingDir = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LD_LIBRARY_PATH", "R14_LIBRARY", "R14_CONFIG", "R14_PASSWORD"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("R14_DRIVER"), QStringLiteral("sqlite"));
    env.insert(QStringLiteral("R14_ROLE_PASSWORD"), QString::fromLatin1(r14::hostdb::kDemoRolePassword));
    for (const auto& [name, value] : extraEnv)
        env.insert(name, value);
    QProcess p;
    p.setProcessEnvironment(env);
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(program, args);
    ProgramRun r;
    if (!p.waitForFinished(240000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << qPrintable(program) << " did not finish: " << p.readAllStandardError().constData();
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The installed tree: where it lies and the folders the install rules used.
class InstalledTree : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        root = qEnvironmentVariable("R14_INSTALLED_ROOT");
        prefix = qEnvironmentVariable("R14_INSTALLED_PREFIX", QStringLiteral(R14_INSTALL_PREFIX));
        libdir = qEnvironmentVariable("R14_INSTALLED_LIBDIR", QStringLiteral(R14_INSTALL_LIBDIR));
        if (!root.isEmpty())
            return;
        scratch = std::make_unique<TempDir>();
        root = scratch->file(QStringLiteral("root"));
        const ProgramRun install =
            run(QStringLiteral(R14_CMAKE_COMMAND), {QStringLiteral("--install"), QStringLiteral(R14_BUILD_DIR)},
                {{QStringLiteral("DESTDIR"), root}});
        installError = install.exitCode == 0 ? QString() : install.out + install.err;
    }
    static void TearDownTestSuite() { scratch.reset(); }

    void SetUp() override { ASSERT_EQ(installError, QString()) << "cmake --install failed"; }

    static QString installed(const QString& dir, const QString& name)
    {
        return root + prefix + u'/' + dir + u'/' + name;
    }
    static QString installedR14() { return installed(QStringLiteral(R14_INSTALL_BINDIR), QStringLiteral("r14")); }
    static QString library(const QString& name) { return installed(libdir, name); }

    // A small demo database made by the installed r14.
    static QString demoDatabase(const TempDir& dir)
    {
        const QString db = dir.file(QStringLiteral("demo.db"));
        const ProgramRun made =
            run(installedR14(), {QStringLiteral("demo-db"), db, QStringLiteral("--quarters"), QStringLiteral("300")});
        EXPECT_EQ(made.exitCode, 0) << qPrintable(made.err);
        return db;
    }

    static inline QString root;
    static inline QString prefix;
    static inline QString libdir;
    static inline QString installError;
    static inline std::unique_ptr<TempDir> scratch;
};

QByteArray fileContent(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString dynamicSection(const QString& file)
{
    return r14::test::runTool(QStringLiteral("readelf"), {QStringLiteral("-d"), file});
}

TEST_F(InstalledTree, HoldsWhatHostsAndITLookFor)
{
    const QString version = QString::fromLatin1(r14::kVersion);
    const QString major = version.section(u'.', 0, 0);
    const QString real = library(QStringLiteral("libr14quartos.so.") + version);
    ASSERT_TRUE(QFileInfo(real).isFile()) << qPrintable(real);
    // The name the loader looks for and the name a host's link step looks for, both links to
    // the one file.
    for (const QString& link :
         {library(QStringLiteral("libr14quartos.so.") + major), library(QStringLiteral("libr14quartos.so"))}) {
        SCOPED_TRACE(qPrintable(link));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(QFileInfo(link).canonicalFilePath(), QFileInfo(real).canonicalFilePath());
    }
    for (const QString& file : {installed(QStringLiteral(R14_INSTALL_INCLUDEDIR), QStringLiteral("r14quartos.h")),
                                library(QStringLiteral("cmake/r14quartos/r14quartosConfig.cmake")),
                                library(QStringLiteral("cmake/r14quartos/r14quartosConfigVersion.cmake")),
                                library(QStringLiteral("pkgconfig/r14quartos.pc"))})
        EXPECT_TRUE(QFileInfo(file).isFile()) << qPrintable(file);
    EXPECT_EQ(fileContent(installed(QStringLiteral(R14_INSTALL_INCLUDEDIR), QStringLiteral("r14quartos.h"))),
              fileContent(QStringLiteral(R14_SOURCE_DIR "/src/host/r14quartos.h")));

    // Found by the system's own search path, never one of the files' own: Debian refuses a
    // RUNPATH outside private folders, and an installed r14 must not look back into the build.
    for (const QString& file : {real, installedR14()}) {
        const QString dynamic = dynamicSection(file);
        EXPECT_FALSE(dynamic.contains(QStringLiteral("RUNPATH")) || dynamic.contains(QStringLiteral("(RPATH)")))
            << qPrintable(file) << "\n"
            << qPrintable(dynamic);
    }
}

TEST_F(InstalledTree, R14RunsFromTheTree)
{
    TempDir dir;
    const ProgramRun version = run(installedR14(), {QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0) << qPrintable(version.err);
    EXPECT_EQ(version.out, QStringLiteral("r14 (libr14quartos) %1\n").arg(QString::fromLatin1(r14::kVersion)));

    const QString db = demoDatabase(dir);
    const QString pdf = dir.file(QStringLiteral("R14-{line}.pdf"));
    const ProgramRun report = run(installedR14(),
                                  {QStringLiteral("pdf"), QStringLiteral("--db"), db, QStringLiteral("--line"),
                                   QStringLiteral("1"), QStringLiteral("--no-slaughter-filter"),
                                   QStringLiteral("--no-loading-filter"), QStringLiteral("-o"), pdf});
    ASSERT_EQ(report.exitCode, 0) << qPrintable(report.err);
    const QString text = r14::test::runTool(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-l"), QStringLiteral("1"), dir.file(QStringLiteral("R14-1.pdf")), QStringLiteral("-")});
    EXPECT_TRUE(
        text.contains(QStringLiteral("Mapeamento Expedição Quartos\nLinha Produção: (1) Expedição Quartos Matriz")))
        << qPrintable(text);
}

// `r14 window` loads the library as a host does; installed, that is the tree's own library in
// its library folder. A wrong password is refused by the library, which shows it was loaded.
TEST_F(InstalledTree, WindowLoadsTheInstalledLibrary)
{
    TempDir dir;
    const QString db = demoDatabase(dir);
    const ProgramRun window = run(
        installedR14(),
        {QStringLiteral("window"), QStringLiteral("--db"), db, QStringLiteral("--password"), QStringLiteral("wrong")});
    EXPECT_EQ(window.exitCode, 3) << qPrintable(window.err);
    EXPECT_TRUE(window.err.startsWith(QStringLiteral("r14 window: ORA-01017"))) << qPrintable(window.err);
}

// A host author's two ways of finding the library: find_package(r14quartos) and pkg-config.
// The host links the library, so it also shows the library's exceptions reach a host built
// apart from it.
TEST_F(InstalledTree, HostBuildsFindTheLibraryThroughCMakeAndPkgConfig)
{
    TempDir dir;
    const QString db = demoDatabase(dir);
    const QString usr = root + prefix;

    const QString cmakeBuild = dir.file(QStringLiteral("host-cmake"));
    const ProgramRun configure =
        run(QStringLiteral(R14_CMAKE_COMMAND),
            {QStringLiteral("-S"), QStringLiteral(R14_HOST_SOURCE_DIR), QStringLiteral("-B"), cmakeBuild,
             QStringLiteral("-G"), QStringLiteral("Ninja"), QStringLiteral("-DCMAKE_PREFIX_PATH=") + usr,
             QStringLiteral("-DCMAKE_CXX_COMPILER=" R14_CXX_COMPILER),
             QStringLiteral("-DCMAKE_CXX_FLAGS=" R14_HOST_CXX_FLAGS)});
    ASSERT_EQ(configure.exitCode, 0) << qPrintable(configure.out + configure.err);
    const ProgramRun build = run(QStringLiteral(R14_CMAKE_COMMAND), {QStringLiteral("--build"), cmakeBuild});
    ASSERT_EQ(build.exitCode, 0) << qPrintable(build.out + build.err);

    // The .pc file's folders follow its prefix, so the scratch root is given as the prefix.
    const QString pcFolder = library(QStringLiteral("pkgconfig"));
    const ProgramRun flags = run(QStringLiteral("pkg-config"),
                                 {QStringLiteral("--define-variable=prefix=") + usr, QStringLiteral("--cflags"),
                                  QStringLiteral("--libs"), QStringLiteral("r14quartos")},
                                 {{QStringLiteral("PKG_CONFIG_PATH"), pcFolder}});
    ASSERT_EQ(flags.exitCode, 0) << qPrintable(flags.err);
    const QString pcHost = dir.file(QStringLiteral("host-pc"));
    QStringList compile = QString::fromLatin1(R14_HOST_CXX_FLAGS).split(u' ', Qt::SkipEmptyParts);
    compile << QStringLiteral(R14_HOST_SOURCE_DIR "/host.cpp") << QStringLiteral("-o") << pcHost
            << flags.out.trimmed().split(u' ', Qt::SkipEmptyParts);
    const ProgramRun compiled = run(QStringLiteral(R14_CXX_COMPILER), compile);
    ASSERT_EQ(compiled.exitCode, 0) << qPrintable(compiled.err);

    const QString settings = QStringLiteral("SERVER NAME=%1\nUSER NAME=DEMO\nPASSWORD=%2\n");
    const struct
    {
        const char* why;
        QString password;
        int exitCode;
        QString out;
    } cases[] = {
        {"connects", QString::fromLatin1(r14::hostdb::kDemoPassword), 0, QStringLiteral("connected\n")},
        {"wrong password", QStringLiteral("wrong"), 1, QStringLiteral("r14quartos: ORA-01017")},
    };
    // The CMake build's host finds the library by the path its build recorded; the other was
    // linked by name only, and outside the system's folders the loader is told where it is.
    const struct
    {
        const char* how;
        QString host;
        QList<QPair<QString, QString>> env;
    } hosts[] = {
        {"find_package", cmakeBuild + QStringLiteral("/host"), {}},
        {"pkg-config", pcHost, {{QStringLiteral("LD_LIBRARY_PATH"), library(QString())}}},
    };
    for (const auto& h : hosts) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(h.how) + ": " + c.why);
            const ProgramRun host = run(h.host, {settings.arg(db, c.password)}, h.env);
            EXPECT_EQ(host.exitCode, c.exitCode) << qPrintable(host.out + host.err);
            EXPECT_TRUE(host.out.startsWith(c.out)) << qPrintable(host.out + host.err);
        }
    }
}

// The options a text names: "--name" words and "-o".
QSet<QString> optionsIn(const QString& text)
{
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])(--[a-z][a-z0-9-]*|-o)(?![\\w-])"));
    QSet<QString> found;
    for (const QRegularExpressionMatch& m : option.globalMatch(text))
        found.insert(m.captured(1));
    return found;
}

// The manual page is written by hand; the program's help is the reference for its options.
// Every option of every command's help is in the page, and the page names no other.
TEST_F(InstalledTree, ManualPageNamesTheOptionsOfTheHelpAndNoOther)
{
    const QString man = installed(QStringLiteral(R14_INSTALL_MANDIR), QStringLiteral("man1/r14.1"));
    // As packaged, compressed.
    QString page = QFileInfo(man).isFile()
        ? QString::fromUtf8(fileContent(man))
        : r14::test::runTool(QStringLiteral("gzip"), {QStringLiteral("-dc"), man + QStringLiteral(".gz")});
    ASSERT_TRUE(page.startsWith(QStringLiteral(".\\\" Generated by scdoc"))
                || page.contains(QStringLiteral(".TH \"r14\" \"1\"")))
        << qPrintable(page.left(200));
    // The roff's font changes and escaped hyphens, so the words read as printed.
    page.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]"))).replace(QStringLiteral("\\-"), QStringLiteral("-"));

    QString help;
    const ProgramRun top = run(installedR14(), {QStringLiteral("--help")});
    EXPECT_EQ(top.exitCode, 0);
    help += top.out;
    for (const char* command : {"demo-db", "pdf", "csv", "xlsx", "window"}) {
        const ProgramRun h = run(installedR14(), {QString::fromLatin1(command), QStringLiteral("--help")});
        EXPECT_EQ(h.exitCode, 0) << command;
        help += h.out;
    }
    const QSet<QString> inHelp = optionsIn(help);
    const QSet<QString> inPage = optionsIn(page);
    EXPECT_GT(inHelp.size(), 25) << qPrintable(help);
    EXPECT_EQ(QStringList(QSet<QString>(inHelp).subtract(inPage).values()), QStringList())
        << "in the help, not in the page";
    EXPECT_EQ(QStringList(QSet<QString>(inPage).subtract(inHelp).values()), QStringList())
        << "in the page, not in the help";
}

} // namespace
