/*
 * Checks what DeploymentSettings takes from a key = value file and from the environment, and which
 * files it refuses. The fixture writes files into a temporary folder and puts the three
 * environment variables back after each test. Tests either pass a path to fromFile() or name it in
 * R14_CONFIG and call load(), where R14_DRIVER and R14_ROLE_PASSWORD win over the file. A test
 * that expects load() to return the file's values must therefore unset those two first. Refusals
 * arrive as LibraryError, and their message is part of what is checked.
 */
#include "host/deployment_settings.h"
#include "session/library_error.h"
#include "support/other_user.h"
#include "support/owner_only.h"
#include "support/special_files.h"
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using r14::host::DeploymentSettings;
using r14::session::LibraryError;

namespace {

// Restores an environment variable when the test ends.
class EnvGuard
{
public:
    // Whether the variable was set is kept apart from its value, because qgetenv gives an empty
    // array both for an unset variable and for an empty one. Only the pointer to the name is
    // stored, so the name must outlive the guard; the fixture passes literals.
    explicit EnvGuard(const char* name) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {}
    // A variable that was not set before is removed again, not left behind empty.
    ~EnvGuard() { m_had ? qputenv(m_name, m_old) : qunsetenv(m_name); }
    void set(const QByteArray& v) { qputenv(m_name, v); }
    void unset() { qunsetenv(m_name); }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

class Deployment : public ::testing::Test
{
protected:
    // Writes the same file name each time, so a later call in a test replaces the earlier file and
    // returns the same path.
    QString writeConf(const QByteArray& content, QFileDevice::Permissions perms)
    {
        const QString path = dir.file("r14quartos.conf");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        f.setPermissions(perms);
        // Only the exact owner-only set goes through makeOwnerOnly; the cases that add a group or
        // other bit keep the permissions they ask for.
        if (perms == ownerOnly) {
            EXPECT_TRUE(r14::test::makeOwnerOnly(path));
        }
        return path;
    }

    // Loading fails with a message that says why and holds no secret (the files' is SECRET1).
    static void expectRefused(const char* why, const char* expected)
    {
        // Caught by hand because the message itself is examined, which EXPECT_THROW does not
        // offer. An exception of another type passes through and fails the test.
        try {
            DeploymentSettings::load();
            ADD_FAILURE() << why << ": accepted";
        } catch (const LibraryError& e) {
            EXPECT_TRUE(e.message().contains(expected)) << why << ": " << e.what();
            EXPECT_FALSE(e.message().contains("SECRET1")) << why;
        }
    }

    r14::test::TempDir dir;
    EnvGuard config{"R14_CONFIG"};
    EnvGuard driver{"R14_DRIVER"};
    EnvGuard role{"R14_ROLE_PASSWORD"};
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
};

TEST_F(Deployment, ReadsDriverAndRolePasswordFromAnOwnerOnlyFile)
{
    // Covers a comment line, blanks before the key and around the "=", and an empty line. The
    // file's "sqlite" comes back as the driver id "SQLite".
    const QString path = writeConf("# deployment\n driver = sqlite \n\nrole_password=ABC123\n", ownerOnly);
    const DeploymentSettings s = DeploymentSettings::fromFile(path);
    EXPECT_EQ(s.driverId, "SQLite");
    EXPECT_EQ(s.rolePassword, "ABC123");
    // An empty path means no file at all: the defaults apply and nothing is thrown.
    EXPECT_EQ(DeploymentSettings::fromFile(QString()).driverId, "Ora") << "Oracle is the default";
}

TEST_F(Deployment, EnvironmentOverridesTheFileNamedByR14Config)
{
    // The file's two values differ from the environment's, so a value taken from the wrong source
    // shows: the file alone would give "Ora" and "FROMFILE".
    config.set(writeConf("driver=oracle\nrole_password=FROMFILE\n", ownerOnly).toLocal8Bit());
    driver.set("sqlite");
    role.set("FROMENV");
    const DeploymentSettings s = DeploymentSettings::load();
    EXPECT_EQ(s.driverId, "SQLite");
    EXPECT_EQ(s.rolePassword, "FROMENV");
}

TEST_F(Deployment, RefusesUnsafeOrMalformedSettingsWithoutShowingTheSecret)
{
    driver.unset();
    role.unset();
    // Each expected text is a fragment of the message. A misspelt key may be quoted but not its
    // value, and the line without "=" is itself the secret, so that message must not quote the
    // line.
    const struct { const char* why; QByteArray content; QFileDevice::Permissions perms; const char* expected; } cases[] = {
        {"group can read", "role_password=SECRET1\n", ownerOnly | QFileDevice::ReadGroup, "other users"},
        {"anyone can read", "role_password=SECRET1\n", ownerOnly | QFileDevice::ReadOther, "other users"},
        {"unknown key", "role_pasword=SECRET1\n", ownerOnly, "unknown key 'role_pasword'"},
        {"unknown driver", "driver=mysql\n", ownerOnly, "unknown driver 'mysql'"},
        {"line without =", "SECRET1\n", ownerOnly, "expected key = value"},
    };
    for (const auto& c : cases) {
        config.set(writeConf(c.content, c.perms).toLocal8Bit());
        expectRefused(c.why, c.expected);
    }
    // Unlike the empty path, a path that R14_CONFIG names and that does not exist is an error, not
    // a reason to use the defaults.
    config.set(dir.file("missing.conf").toLocal8Bit());
    EXPECT_THROW(DeploymentSettings::load(), LibraryError) << "a named file must exist";
}

// The file chooses the driver and holds the role password: one that another user of the
// machine wrote, or could have put in place, is not the installer's.
TEST_F(Deployment, AFileThatAnotherUserControlsIsRefused)
{
    if (!r14::test::canPlantAsAnotherUser())
        GTEST_SKIP() << "giving files to another user needs the administrator's rights";
    driver.unset();
    role.unset();
    const QByteArray content = "driver = sqlite\nrole_password = SECRET1\n";
    // Builds a folder with a well-formed file of mode 0600 in it, so that a refusal comes from the
    // folder's mode or owner, or from what the caller changes afterwards.
    const auto confIn = [&](const QString& folderName, mode_t folderMode, bool folderForeign) {
        const QString folder = dir.file(folderName);
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/r14quartos.conf");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(content) == content.size());
        f.close();
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
        // Set by chmod because the umask trims the mode at creation: with umask 022 a new folder
        // gets 0755, and others could not write to it.
        EXPECT_EQ(::chmod(QFile::encodeName(folder).constData(), folderMode), 0);
        if (folderForeign) {
            EXPECT_TRUE(r14::test::giveToAnotherUser(folder));
        }
        return path;
    };
    const QString foreignFile = confIn("foreign-file", 0700, false);
    ASSERT_TRUE(r14::test::giveToAnotherUser(foreignFile));
    const QString linked = dir.file("linked.conf");
    // The link lies in the test's folder and its target in one of mode 0777, so the refusal
    // depends on looking at the folder the link leads to.
    ASSERT_TRUE(QFile::link(confIn("open-to-all", 0777, false), linked));
    const QString huge = confIn("huge", 0700, false);
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // 70 * 1024 is 71680 bytes, beyond the limit of 65536. They follow the valid lines as one
        // long comment, so the size is the only thing wrong.
        ASSERT_EQ(f.write(QByteArray(70 * 1024, '#')), 70 * 1024);
    }
    const struct
    {
        const char* why;
        QString path;
        const char* expected;
    } cases[] = {
        {"a file of another user", foreignFile, "belongs to another user"},
        {"a folder everyone may write", confIn("world-writable", 0777, false), "which other users may write"},
        {"a folder its group may write", confIn("group-writable", 0770, false), "which other users may write"},
        {"a folder another user owns", confIn("foreign-folder", 0755, true), "which another user owns"},
        {"a link to a file in an open folder", linked, "which other users may write"},
        {"far more than a deployment file", huge, "is larger than 65536 bytes"},
    };
    for (const auto& c : cases) {
        config.set(QFile::encodeName(c.path));
        expectRefused(c.why, c.expected);
    }

    // Where only an entry's owner may rename it (as on /tmp), no one else can replace ours.
    config.set(QFile::encodeName(confIn("sticky", 01777, false)));
    // The folder has the same write bits as the refused 0777 one; the sticky bit alone makes the
    // difference.
    EXPECT_EQ(DeploymentSettings::load().rolePassword, "SECRET1");
}

TEST_F(Deployment, TrailingCommentsAfterABlankAreDropped)
{
    // A "#" starts a comment at the beginning of a line or after a blank or tab, and inside a word
    // it belongs to the value. Where a case leaves a key out, the expected value is the default:
    // "Ora" for the driver, empty for the password.
    const struct { const char* why; QByteArray content; const char* driver; const char* rolePassword; } cases[] = {
        {"comments after blanks", "driver = sqlite            # oracle (default) or sqlite\n"
                                  "role_password = ABC123   # from the installer\n", "SQLite", "ABC123"},
        {"comments after tabs", "driver=sqlite\t# sqlite\nrole_password=ABC123\t#\n", "SQLite", "ABC123"},
        {"a # inside a word is part of it", "role_password=ABC#123\n", "Ora", "ABC#123"},
        {"indented comment lines", "  # settings\n\t# more\ndriver = oracle # default\n", "Ora", ""},
        {"odbc: Oracle through Qt's ODBC driver", "driver = ODBC\n", "ODBC", ""},
        {"CR LF line ends", "driver = sqlite # x\r\nrole_password = ABC123\r\n", "SQLite", "ABC123"},
        {"CR alone ends a line", "driver = sqlite # x\rrole_password = ABC123\r", "SQLite", "ABC123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const DeploymentSettings s = DeploymentSettings::fromFile(writeConf(c.content, ownerOnly));
        EXPECT_EQ(s.driverId, c.driver);
        EXPECT_EQ(s.rolePassword, c.rolePassword);
    }
}

// The README shows installers a sample file; it must read as it says.
TEST_F(Deployment, TheReadmesSampleFileReadsAsItSays)
{
    QFile readme(QStringLiteral(R14_README));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly)) << R14_README;
    const QString text = QString::fromUtf8(readme.readAll());
    // The search text includes the six blanks of indentation, so start points at them and the
    // first line passes the check in the loop.
    const qsizetype start = text.indexOf(QStringLiteral("      # r14quartos.conf\n"));
    ASSERT_GE(start, 0);
    QByteArray sample;
    for (const QString& line : text.mid(start).split(u'\n')) {
        // The sample ends at the first line indented by less than six blanks, an empty one
        // included. An empty line inside the README's sample would cut it short.
        if (!line.startsWith(QStringLiteral("      ")))
            break;
        sample += line.mid(6).toUtf8() + '\n';
    }
    // Stops here if the cut came before the password line, so that the checks below do not judge
    // half a sample.
    ASSERT_TRUE(sample.contains("role_password")) << sample.constData();
    const DeploymentSettings s = DeploymentSettings::fromFile(writeConf(sample, ownerOnly));
    EXPECT_EQ(s.driverId, "Ora");
    EXPECT_EQ(s.rolePassword, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXX");
}

// A FIFO named by R14_CONFIG once made the connect wait for a writer for ever.
TEST_F(Deployment, AConfigurationThatIsNoRegularFileIsRefusedAtOnce)
{
    const QString folder = dir.file("folder.conf");
    ASSERT_TRUE(QDir().mkdir(folder));
    // The folder gets mode 0700, so its permissions give no cause for refusal and its kind must.
    ASSERT_TRUE(QFile::setPermissions(folder, ownerOnly | QFileDevice::ExeOwner));
    QStringList paths = QStringList{folder} + r14::test::deviceFiles();
    const QString fifo = dir.file("fifo.conf");
    // Where no FIFO can be made, the folder and the device files are still tested.
    if (r14::test::makeFifo(fifo))
        paths << fifo;
    for (const QString& path : paths) {
        SCOPED_TRACE(qPrintable(path));
        config.set(path.toLocal8Bit());
        try {
            DeploymentSettings::load();
            ADD_FAILURE() << "accepted";
        } catch (const LibraryError& e) {
            // Compares the whole message: a folder, a device and a FIFO get the same text, with
            // the path as it was named.
            EXPECT_EQ(e.message(), QStringLiteral("configuration file %1 is not a regular file").arg(path));
        }
    }
}

TEST_F(Deployment, TheDefaultFileLiesBesideTheCodeThatReadsIt)
{
    // Linked statically here, so "beside the library" is beside this test program.
    const QString path = QFile::decodeName(DeploymentSettings::defaultConfigPath());
    // Only the path is examined; no file has to exist there.
    EXPECT_TRUE(path.endsWith("/r14quartos.conf")) << qPrintable(path);
    EXPECT_EQ(QFileInfo(path).absolutePath(), QCoreApplication::applicationDirPath());
}

} // namespace
