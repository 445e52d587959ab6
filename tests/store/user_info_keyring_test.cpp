// The token through the real Secret Service of the test session (scripts/test runs an
// unlocked gnome-keyring on a private D-Bus session).
#include "platform/linux/VXSecretServiceCredentialStore.h"
#include "store/VXStore.h"
#include "store/VXUserInfoTool.h"
#include "util/VXLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>

namespace {
bool secretServiceReachable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString name = QStringLiteral("org.freedesktop.secrets");
    return bus.interface()->isServiceRegistered(name).value()
        || bus.interface()->activatableServiceNames().value().contains(name);
}

class UserInfoKeyring : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VXLogSetMask(VXLogStore); // a failing keyring says why
        if (!secretServiceReachable())
            GTEST_SKIP() << "no Secret Service on the session bus (scripts/test provides one)";
        QDir(VXStore::vexloFolder()).removeRecursively();
        QDir().mkpath(VXStore::vexloFolder());
        // A service name of this process's own: test processes share the keyring.
        service = QStringLiteral("vexlo-test-%1").arg(QCoreApplication::applicationPid());
        VXCredentialStore::setCurrentForTesting(std::make_shared<VXSecretServiceCredentialStore>(service));
    }
    void TearDown() override { VXCredentialStore::resetCurrentForTesting(); }

    static void settle() { ASSERT_TRUE(vxtest::waitUntil([] { return VXUserInfoTool::pendingTokenWrites() == 0; }, 10000)); }
    QString service;
};
} // namespace

TEST_F(UserInfoKeyring, TokenRoundTripsThroughTheKeyring)
{
    VXUserInfoTool::load();
    EXPECT_FALSE(VXUserInfoTool::isLogin());

    VXUserInfoTool::saveEmail("ann@example.com");
    VXUserInfoTool::saveToken("Bearer keyring-token");
    settle();
    QFile file(VXUserInfoTool::userInfoFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("keyring-token"));

    // A fresh backend, as after a restart.
    VXCredentialStore::setCurrentForTesting(std::make_shared<VXSecretServiceCredentialStore>(service));
    VXUserInfoTool::load();
    EXPECT_EQ(VXUserInfoTool::token(), "Bearer keyring-token");
    EXPECT_EQ(VXUserInfoTool::email(), "ann@example.com");

    // Replacing and signing out, in quick succession, end in the last state.
    VXUserInfoTool::saveToken("second");
    VXUserInfoTool::cleanUserInfo();
    settle();
    VXUserInfoTool::load();
    EXPECT_FALSE(VXUserInfoTool::isLogin());
    QString secret;
    EXPECT_EQ(VXCredentialStore::current()->read(VXUserInfoTool::tokenAccount(), &secret),
              VXCredentialStore::ReadResult::NotFound);
}
