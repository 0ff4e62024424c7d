#include "host/deployment_settings.h"
#include "session/library_error.h"
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using r14::host::DeploymentSettings;
using r14::session::LibraryError;

namespace {

// Restores an environment variable when the test ends.
class EnvGuard
{
public:
    explicit EnvGuard(const char* name) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {}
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
    QString writeConf(const QByteArray& content, QFileDevice::Permissions perms)
    {
        const QString path = dir.file("r14quartos.conf");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        f.setPermissions(perms);
        return path;
    }

    r14::test::TempDir dir;
    EnvGuard config{"R14_CONFIG"};
    EnvGuard driver{"R14_DRIVER"};
    EnvGuard role{"R14_ROLE_PASSWORD"};
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
};

TEST_F(Deployment, ReadsDriverAndRolePasswordFromAnOwnerOnlyFile)
{
    const QString path = writeConf("# deployment\n driver = sqlite \n\nrole_password=ABC123\n", ownerOnly);
    const DeploymentSettings s = DeploymentSettings::fromFile(path);
    EXPECT_EQ(s.driverId, "SQLite");
    EXPECT_EQ(s.rolePassword, "ABC123");
    EXPECT_EQ(DeploymentSettings::fromFile(QString()).driverId, "Ora") << "Oracle is the default";
}

TEST_F(Deployment, EnvironmentOverridesTheFileNamedByR14Config)
{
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
    const struct { const char* why; QByteArray content; QFileDevice::Permissions perms; const char* expected; } cases[] = {
        {"group can read", "role_password=SECRET1\n", ownerOnly | QFileDevice::ReadGroup, "other users"},
        {"anyone can read", "role_password=SECRET1\n", ownerOnly | QFileDevice::ReadOther, "other users"},
        {"unknown key", "role_pasword=SECRET1\n", ownerOnly, "unknown key 'role_pasword'"},
        {"unknown driver", "driver=mysql\n", ownerOnly, "unknown driver 'mysql'"},
        {"line without =", "SECRET1\n", ownerOnly, "expected key = value"},
    };
    for (const auto& c : cases) {
        config.set(writeConf(c.content, c.perms).toLocal8Bit());
        try {
            DeploymentSettings::load();
            ADD_FAILURE() << c.why << ": accepted";
        } catch (const LibraryError& e) {
            EXPECT_TRUE(e.message().contains(c.expected)) << c.why << ": " << e.what();
            EXPECT_FALSE(e.message().contains("SECRET1")) << c.why;
        }
    }
    config.set(dir.file("missing.conf").toLocal8Bit());
    EXPECT_THROW(DeploymentSettings::load(), LibraryError) << "a named file must exist";
}

TEST_F(Deployment, TheDefaultFileLiesBesideTheCodeThatReadsIt)
{
    // Linked statically here, so "beside the library" is beside this test program.
    const QString path = DeploymentSettings::defaultConfigPath();
    EXPECT_TRUE(path.endsWith("/r14quartos.conf")) << qPrintable(path);
    EXPECT_EQ(QFileInfo(path).absolutePath(), QCoreApplication::applicationDirPath());
}

} // namespace
