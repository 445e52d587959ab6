// The token through the real Secret Service of the test session (scripts/test runs an
// unlocked gnome-keyring on a private D-Bus session).
#include "platform/linux/VXSecretServiceCredentialStore.h"
#include "store/VXStore.h"
#include "store/VXUserInfoTool.h"
#include "util/VXLog.h"
#include "support/KeyringSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {
class UserInfoKeyring : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VXLogSetMask(VXLogStore); // a failing keyring says why
        if (!vxtest::secretServiceReachable()) {
            // scripts/test promises a keyring; a run that lost it must not pass quietly.
            if (qEnvironmentVariableIsSet("VX_TEST_KEYRING_HOME"))
                FAIL() << "scripts/test started a keyring, but no Secret Service is on the session bus";
            GTEST_SKIP() << "no Secret Service on the session bus (scripts/test provides one)";
        }
        QDir(VXStore::vexloFolder()).removeRecursively();
        QDir().mkpath(VXStore::vexloFolder());
        // A service name of this process's own: test processes share the keyring.
        service = QStringLiteral("vexlo-test-%1").arg(QCoreApplication::applicationPid());
        useFreshBackend();
    }
    // A new backend object on the test's own service, as after a restart.
    void useFreshBackend()
    {
        credentials.reset();
        credentials.emplace(std::make_shared<VXSecretServiceCredentialStore>(service));
    }

    static void settle() { ASSERT_TRUE(vxtest::waitUntil([] { return VXUserInfoTool::pendingTokenWrites() == 0; }, 10000)); }
    // Loads as at start and waits for the keyring's answer.
    static void load()
    {
        VXUserInfoTool::load();
        ASSERT_TRUE(vxtest::waitUntil([] { return VXUserInfoTool::isTokenKnown(); }, 10000));
    }
    QString service;
    std::optional<VXScopedBackend<VXCredentialStore>> credentials;
};
} // namespace

TEST_F(UserInfoKeyring, TokenRoundTripsThroughTheKeyring)
{
    load();
    EXPECT_FALSE(VXUserInfoTool::isLogin());

    VXUserInfoTool::saveEmail("ann@example.com");
    VXUserInfoTool::saveToken("Bearer keyring-token");
    settle();
    QFile file(VXUserInfoTool::userInfoFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("keyring-token"));

    // A fresh backend, as after a restart.
    useFreshBackend();
    load();
    EXPECT_EQ(VXUserInfoTool::token(), "Bearer keyring-token");
    EXPECT_EQ(VXUserInfoTool::email(), "ann@example.com");

    // Replacing and signing out, in quick succession, end in the last state.
    VXUserInfoTool::saveToken("second");
    VXUserInfoTool::cleanUserInfo();
    settle();
    load();
    EXPECT_FALSE(VXUserInfoTool::isLogin());
    std::optional<VXCredentialStore::ReadResult> read;
    VXCredentialStore::current()->read(VXUserInfoTool::tokenAccount(),
                                       [&](VXCredentialStore::ReadResult result, const QString &) { read = result; });
    ASSERT_TRUE(vxtest::waitUntil([&] { return read.has_value(); }, 10000));
    EXPECT_EQ(*read, VXCredentialStore::ReadResult::NotFound);
}

namespace {
const char kNoBusChild[] = "VX_USER_INFO_NO_BUS_CHILD";
const char kNowhereToken[] = "Bearer nowhere-3f9c2a";

// The child: signs in through the real Secret Service backend on a session bus that does
// not exist, and reports what it sees.
[[noreturn]] void runWithoutSecretService()
{
    VXLogSetMask(VXLogStore);
    // The child exits without returning, so the guard is never undone.
    static VXScopedBackend<VXCredentialStore> credentials(
        std::make_shared<VXSecretServiceCredentialStore>(QStringLiteral("vexlo-test-nobus")));
    VXUserInfoTool::load();
    const bool signedOutAtStart = !VXUserInfoTool::isLogin();
    VXUserInfoTool::saveToken(QString::fromLatin1(kNowhereToken));
    VXUserInfoTool::saveNickName(QStringLiteral("Ann"));
    const bool settled = vxtest::waitUntil([] { return VXUserInfoTool::pendingTokenWrites() == 0; }, 20000);
    std::printf("result %d %d %d\n", signedOutAtStart, settled, VXUserInfoTool::token() == QLatin1String(kNowhereToken));
    std::fflush(stdout);
    std::_Exit(0);
}
} // namespace

// Without a Secret Service the token stays in memory: nothing is written in the clear, by us
// or by any fallback.
TEST(UserInfoNoSecretService, TokenStaysInMemoryAndOffTheDisk)
{
    if (qEnvironmentVariableIsSet(kNoBusChild))
        runWithoutSecretService();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kNoBusChild, "1");
    env.insert("VX_TEST_KEEP_HOME", "1");
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_CACHE_HOME", home.path() + "/cache");
    env.insert("XDG_RUNTIME_DIR", home.path() + "/runtime");
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.path() + "/no-bus");
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=UserInfoNoSecretService.*"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray out = child.readAllStandardOutput();
    const QByteArray err = child.readAllStandardError();
    EXPECT_EQ(child.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(out.contains("result 1 1 1")) << out.toStdString();
    EXPECT_TRUE(out.contains("kept in memory only")) << out.toStdString();
    EXPECT_FALSE(out.contains("nowhere-3f9c2a"));
    EXPECT_FALSE(err.contains("nowhere-3f9c2a"));

    QDirIterator it(home.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    bool userFileSeen = false;
    while (it.hasNext()) {
        const QString path = it.next();
        userFileSeen |= path.endsWith("/Vexlo/userinfo.archiver");
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(f.readAll().contains("nowhere-3f9c2a")) << path.toStdString();
        }
    }
    EXPECT_TRUE(userFileSeen);
}
