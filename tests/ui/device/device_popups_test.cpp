// The main window's small popups: the welcome note's timing, the device-missing notice closing
// on a mouse's arrival, the about page, and the reset confirmation.
#include "ui/MainScreenSupport.h"
#include "ui/UiTestHelpers.h"
#include "fakes/VXRecordingWorkspace.h"
#include "support/TestSupport.h"

#include "ui/device/VXAboutView.h"
#include "ui/device/VXDeviceNoConnectView.h"
#include "ui/device/VXDevicePopUps.h"
#include "ui/device/VXWelcomeView.h"
#include "ui/kit/cells/VXPopUpTwoBtnCV.h"
#include "ui/kit/controls/VXButton.h"
#include "ui/kit/controls/VXHalfRoundButton.h"
#include "ui/kit/controls/VXLogoButton.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/views/VXTitleContentTwoBtnView.h"
#include "ui/services/VXScreenServices.h"

#include <QElapsedTimer>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using namespace vxmaintest;

// Gives the host a mouse listener and a workspace that the test controls. Both are attached before
// a popup is shown, so the popups work with these doubles: arrive() plays a mouse being plugged
// in, and opened addresses end up in a list.
struct DevicePopupTest : ::testing::Test
{
    QWidget host;
    TestMouseListener listener;
    VXRecordingWorkspace workspace;
    std::vector<bool> statuses;

    void SetUp() override
    {
        useLanguage("en");
        VXScreenServices services;
        services.mouseListener = &listener;
        services.workspace = &workspace;
        VXScreenServices::attach(&host, services);
        vxuitest::showHost(&host);
    }
    // Records true when a popup is shown and false when it has gone, so {true, false} stands for
    // exactly one full showing.
    VXPopUpManager::StatusBlock recorder()
    {
        return [this](bool shown) { statuses.push_back(shown); };
    }
};

TEST_F(DevicePopupTest, WelcomeClosesAfterOneSecondThenDismisses)
{
    QElapsedTimer clock;
    clock.start();
    // -1 means "not yet", which cannot be mistaken for a time because elapsed() starts at 0.
    qint64 dismissedAt = -1;
    bool liveAtDismiss = true;
    // The callback refers to the very variable being initialised here. That works because it runs
    // about a second later from the event loop, when mgr has long been assigned.
    VXPopUpManager::Ptr mgr = VXPopUpFunction::show_weclcomeView(&host, [&] {
        dismissedAt = clock.elapsed();
        liveAtDismiss = VXPopUpManager::isLive(mgr.data());
    });
    ASSERT_TRUE(mgr);
    ASSERT_EQ(shown<VXWelcomeView>(&host).size(), 1);
    EXPECT_EQ(vxuitest::part<QLabel>(shown<VXWelcomeView>(&host)[0], "titleLabel")->text(),
              "Welcome to use Vexlo driver.");

    // 700 ms is well short of the second, so a note that closes early is caught here and not
    // merely measured below.
    vxtest::spin(700);
    EXPECT_EQ(dismissedAt, -1);
    EXPECT_EQ(shown<VXWelcomeView>(&host).size(), 1);

    ASSERT_TRUE(vxtest::waitUntil([&] { return dismissedAt >= 0; }, 3000));
    // The 50 ms below a full second leave room for timer accuracy: Qt's coarse timers may be off
    // by 5 percent, which for 1000 ms is 50.
    EXPECT_GE(dismissedAt, 950);
    EXPECT_FALSE(liveAtDismiss) << "the note is closed before the dismiss callback runs";
    EXPECT_TRUE(shown<VXWelcomeView>(&host).isEmpty());
}

// Closing the note and running the callback are two separate events. A click takes the note away
// early, but the callback still waits for the time to run out and then runs once.
TEST_F(DevicePopupTest, WelcomeClickedAwayStillDismissesOnTime)
{
    // The duration is given in seconds, so the note lasts 300 ms here.
    VXPopUpFunction::setWelcomeViewDuration(0.3);
    int dismissed = 0;
    VXPopUpFunction::show_weclcomeView(&host, [&] { ++dismissed; });
    // A click on the clear cover closes the note at once.
    vxuitest::click(&host, QPoint(20, 20));
    EXPECT_TRUE(vxtest::waitUntil([&] { return shown<VXWelcomeView>(&host).isEmpty(); }, 1000));
    EXPECT_EQ(dismissed, 0);
    ASSERT_TRUE(vxtest::waitUntil([&] { return dismissed == 1; }, 2000)) << "what follows the note must not be lost";
    // Waits a little longer to catch a second call, which could come if both the click and the
    // timer led to the callback.
    vxtest::spin(100);
    EXPECT_EQ(dismissed, 1);
}

// The two buttons just run their callbacks and leave the notice standing; what closes it is the
// listener reporting a mouse.
TEST_F(DevicePopupTest, DeviceMissingButtonsAndClosingOnArrival)
{
    QStringList calls;
    VXPopUpManager::Ptr mgr = VXPopUpFunction::show_deviceNoConnectView(
        &host, [&](const QVariant &) { calls << "connect"; }, [&](const QVariant &) { calls << "pair"; }, recorder());
    ASSERT_EQ(shown<VXDeviceNoConnectView>(&host).size(), 1);
    VXDeviceNoConnectView *view = shown<VXDeviceNoConnectView>(&host)[0];
    EXPECT_EQ(vxuitest::part<QLabel>(view, "titleLabel")->text(), "No device is recognized.");
    EXPECT_EQ(vxuitest::part<QLabel>(view, "contentLabel")->text(), "Make sure that the device is connected.");
    EXPECT_EQ(vxuitest::part<VXHalfRoundButton>(view, "connectBtn")->text(), "Connect devices");
    EXPECT_EQ(vxuitest::part<VXHalfRoundButton>(view, "pairBtn")->text(), "Pair");

    vxuitest::click(vxuitest::part<VXHalfRoundButton>(view, "connectBtn"));
    vxuitest::click(vxuitest::part<VXHalfRoundButton>(view, "pairBtn"));
    EXPECT_EQ(calls, QStringList({"connect", "pair"}));
    EXPECT_TRUE(VXPopUpManager::isLive(mgr.data())) << "the buttons leave the notice open";

    listener.arrive();
    // The manager stops being live within arrive() itself, while the view may take a moment longer
    // to leave the window. That is why the next line waits and this one does not.
    EXPECT_FALSE(VXPopUpManager::isLive(mgr.data()));
    EXPECT_TRUE(vxtest::waitUntil([&] { return shown<VXDeviceNoConnectView>(&host).isEmpty(); }, 1000));
    EXPECT_EQ(statuses, std::vector<bool>({true, false}));

    // Another arrival after it closed changes nothing.
    mgr.reset();
    // The test's own pointer is dropped first, so the second arrival happens with nothing here
    // holding on to the manager. A connection left behind by the closed notice would show up as a
    // third status.
    vxtest::spin(50);
    listener.arrive();
    vxtest::spin(50);
    EXPECT_EQ(statuses, std::vector<bool>({true, false}));
}

TEST_F(DevicePopupTest, AboutShowsTheVersionOpensItsOwnWebsiteAndClosesByItsLogo)
{
    VXPopUpManager::Ptr mgr = VXPopUpFunction::show_aboutView(&host, recorder());
    ASSERT_EQ(shown<VXAboutView>(&host).size(), 1);
    VXAboutView *view = shown<VXAboutView>(&host)[0];
    QLabel *versionLabel = vxuitest::part<QLabel>(view, "versionLabel");
    auto *websiteBtn = vxuitest::part<VXButton>(view, "websiteBtn");
    ASSERT_TRUE(versionLabel && websiteBtn);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 1000, 700));
    EXPECT_EQ(vxuitest::part<QLabel>(view, "softwareLabel")->text(), "Software");
    EXPECT_EQ(vxuitest::part<QLabel>(view, "versionTitleLabel")->text(), "Software version:");
    EXPECT_EQ(vxuitest::part<QLabel>(view, "websiteLabel")->text(), "Website:");
    EXPECT_EQ(versionLabel->text(), "1.0.2");
    // The version and the address start in one line.
    const int addressLeft = websiteBtn->x()
        + (websiteBtn->width() - QFontMetrics(websiteBtn->titleFont()).horizontalAdvance(websiteBtn->text())) / 2;
    EXPECT_LE(std::abs(addressLeft - versionLabel->x()), 1);

    // The text is replaced before the click to show that the button opens the address it displays
    // at that moment, not a fixed one.
    websiteBtn->setText("https://support.example/vexlo");
    vxuitest::click(websiteBtn);
    ASSERT_EQ(workspace.openedUrls.size(), 1);
    EXPECT_EQ(workspace.openedUrls[0], QUrl("https://support.example/vexlo"));

    vxuitest::click(vxuitest::part<VXLogoButton>(view, "logoBtn"));
    EXPECT_FALSE(VXPopUpManager::isLive(mgr.data()));
    // The closing status arrives after the manager has stopped being live, so it is waited for.
    EXPECT_TRUE(vxtest::waitUntil([&] { return statuses == std::vector<bool>({true, false}); }, 2000));
}

struct ResetCase {
    const char *what;
    bool confirm; // false: click the cover
    QStringList expected;
};

// Each round shows a fresh popup. Confirming runs its callback and closes the popup, while a click
// on the cover closes it without calling either callback, cancel included.
TEST_F(DevicePopupTest, ResetConfirmRunsThenClosesCoverClosesSilently)
{
    const ResetCase cases[] = {
        {"confirm", true, {"confirm"}},
        {"cover", false, {}},
    };
    for (const ResetCase &c : cases) {
        QStringList calls;
        bool liveAtConfirm = false;
        // Declared before it is assigned, so that the confirm callback can capture it by reference
        // and look at the manager when it runs.
        VXPopUpManager::Ptr mgr;
        mgr = VXPopUpFunction::show_restoreDefaultView(
            &host, [&](const QVariant &) { calls << "cancel"; },
            [&](const QVariant &) {
                calls << "confirm";
                liveAtConfirm = VXPopUpManager::isLive(mgr.data());
            },
            nullptr);
        vxtest::spin(300); // the fade-in
        ASSERT_EQ(shown<VXTitleContentTwoBtnView>(&host).size(), 1) << c.what;
        VXTitleContentTwoBtnView *view = shown<VXTitleContentTwoBtnView>(&host)[0];
        ASSERT_TRUE(view->model);
        EXPECT_EQ(view->model->title(), "Reset to default settings");
        EXPECT_EQ(view->model->content(),
                  "Resetting to default settings clears all your settings. Are you sure to continue?");
        // The cover is looked up from the popup's parent, where it sits beside the popup's
        // content, and must be half-transparent black.
        EXPECT_EQ(view->parentWidget()->findChild<VXCoverButton *>()->backgroundColor(), VXColor::appStyle_000000(0.5));
        if (c.confirm) {
            VXPopUpTwoBtnCV *buttons = visibleButtons(view);
            ASSERT_TRUE(buttons);
            EXPECT_EQ(buttons->rightBtn->text(), "OK");
            vxuitest::click(buttons->rightBtn);
            EXPECT_TRUE(liveAtConfirm) << "the callback runs before the popup closes";
        } else {
            // (10, 10) lies in the corner of the window, outside the popup, so the click lands on
            // the cover.
            vxuitest::click(&host, QPoint(10, 10));
        }
        EXPECT_EQ(calls, c.expected) << c.what;
        EXPECT_FALSE(VXPopUpManager::isLive(mgr.data())) << c.what;
        // Waiting for the view to go also prepares the next round, which expects to find exactly
        // one.
        EXPECT_TRUE(vxtest::waitUntil([&] { return shown<VXTitleContentTwoBtnView>(&host).isEmpty(); }, 2000));
    }
}

} // namespace
