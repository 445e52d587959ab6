// The update check: version comparison, the announcement and its click, against the reference
// service configured with different current versions.
#include "cloud/OutputCapture.h"
#include "cloud/ReferenceService.h"

#include "cloud/VXServiceURL.h"
#include "cloud/VXUpdateTool.h"
#include "cloud/WebAPIManager.h"
#include "fakes/FakeUserNotifier.h"
#include "support/TestSupport.h"
#include "util/VXTexts.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTcpServer>

namespace {

TEST(VXUpdateTool, FirstDifferingPositionDecides)
{
    struct Case {
        const char *service;
        bool newer;
    };
    const Case cases[] = {
        {"1.0.2", false}, {"1.0.10", true}, {"1.1.0", true},  {"2.0.0", true},   {"0.9.9", false},
        {"1.0.1", false}, {"2.0", false},   {"1.0.2.1", false}, {"", false},     {"1.0.3beta", true},
        {" 1.0.3", true}, {"1.0.x", false}, {"1.-1.9", false}, {"+1.0.3", true}, {"1..3", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VXUpdateTool::isNewerVersion(c.service, "1.0.2"), c.newer) << c.service;
}

TEST(VXUpdateTool, IsOneInstance)
{
    EXPECT_EQ(VXUpdateTool::sharedVXUpdateTool(), VXUpdateTool::sharedVXUpdateTool());
}

class VXUpdateToolCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings().setValue(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("en-GB")});
        tool()->resetForTesting();
        tool()->setUrlOpenerForTesting([this](const QUrl &url) { opened.append(url); });
    }

    static VXUpdateTool *tool() { return VXUpdateTool::sharedVXUpdateTool(); }

    // Runs a check against a service that reports the given version; returns stderr.
    QByteArray checkAgainst(const QStringList &serviceArguments)
    {
        ReferenceService service(serviceArguments);
        EXPECT_TRUE(service.isRunning());
        EXPECT_TRUE(VXServiceURL::configure({"vexlo", "--service-url", service.baseURL()}));
        OutputCapture capture;
        tool()->checkForUpdates();
        // The answer is in when the service has logged the request and the loop has run.
        vxtest::waitUntil([this] { return !notifier.delivered.isEmpty(); }, 1500);
        return capture.text();
    }

    FakeUserNotifier notifier;
    VXScopedBackend<VXUserNotifier> notifierBackend{notifier};
    QList<QUrl> opened;
};

TEST_F(VXUpdateToolCheck, NewerVersionIsLoggedAndAnnouncedWithItsDownloadAddress)
{
    const QByteArray err = checkAgainst({"--driver-version", "1.0.10", "--download-url", "https://dl.example.com/vexlo"});
    EXPECT_TRUE(err.split('\n').contains("1111")) << err.toStdString();
    ASSERT_EQ(notifier.delivered.size(), 1);
    EXPECT_EQ(notifier.delivered[0].title, "Vexlo");
    EXPECT_EQ(notifier.delivered[0].informativeText, "An updated version is available. Please click and download.");
    EXPECT_FALSE(notifier.delivered[0].hasActionButton);
    EXPECT_EQ(tool()->url(), QUrl("https://dl.example.com/vexlo"));

    notifier.activate();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl("https://dl.example.com/vexlo"));

    // Once per launch.
    tool()->checkForUpdates();
    vxtest::spin(300);
    EXPECT_EQ(notifier.delivered.size(), 1);
}

TEST_F(VXUpdateToolCheck, SameOrMalformedVersionChangesNothing)
{
    for (const char *version : {"1.0.2", "0.9.9", "2.0", "1.0.2.1"}) {
        SCOPED_TRACE(version);
        tool()->resetForTesting();
        const QByteArray err = checkAgainst({"--driver-version", version});
        EXPECT_FALSE(err.split('\n').contains("1111"));
        EXPECT_TRUE(notifier.delivered.isEmpty());
    }
}

TEST_F(VXUpdateToolCheck, AnAddressThatIsNoWebAddressIsNeverOpened)
{
    checkAgainst({"--driver-version", "9.0.0", "--download-url", "file:///bin/sh"});
    ASSERT_EQ(notifier.delivered.size(), 1);
    EXPECT_TRUE(tool()->url().isEmpty());
    notifier.activate();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(VXUpdateToolCheck, UnreachableServiceIsSilent)
{
    WebAPIManager::setTimeoutMsForTesting(1000);
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    ASSERT_TRUE(VXServiceURL::configure({"vexlo", "--service-url", QString("http://127.0.0.1:%1/v1").arg(port)}));
    OutputCapture capture;
    tool()->checkForUpdates();
    vxtest::spin(500);
    EXPECT_TRUE(notifier.delivered.isEmpty());
    EXPECT_TRUE(capture.text().isEmpty());
}

TEST_F(VXUpdateToolCheck, AnnouncementTextFollowsThePreferredLanguageOfTheMoment)
{
    QSettings().setValue(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("zh-Hans-CN")});
    tool()->showUpdateNotification();
    QSettings().setValue(QStringLiteral("AppleLanguages"), QStringList{QStringLiteral("en-GB")});
    tool()->showUpdateNotification();
    ASSERT_EQ(notifier.delivered.size(), 2);
    EXPECT_EQ(notifier.delivered[0].informativeText, QString::fromUtf8("发现新版本，点击下载"));
    EXPECT_EQ(notifier.delivered[1].informativeText, "An updated version is available. Please click and download.");
    EXPECT_TRUE(notifier.delegate->shouldPresentNotification(notifier.delivered[0]));
    // Without an address a click opens nothing.
    notifier.activate();
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
