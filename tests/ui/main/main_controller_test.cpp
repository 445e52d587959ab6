// The main screen over a real settings database: the start sequence, the indicators filled
// from the mapping, restore defaults, the sync handlers against a scripted service, the
// Bluetooth settings, the about page and the layout in both languages.
#include "ui/MainScreenSupport.h"
#include "ui/UiTestHelpers.h"
#include "cloud/ScriptedHttpServer.h"
#include "fakes/VXMemoryCredentialStore.h"
#include "fakes/VXRecordingWorkspace.h"
#include "store/StoreFixture.h"
#include "support/TestSupport.h"

#include "cloud/VXServiceURL.h"
#include "cloud/VXSyncTool.h"
#include "model/VXActionKeys.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXStoreFollower.h"
#include "store/VXUserInfoTool.h"
#include "ui/device/VXAboutView.h"
#include "ui/device/VXDeviceNoConnectView.h"
#include "ui/device/VXDevicePopUps.h"
#include "ui/device/VXWelcomeView.h"
#include "ui/kit/cells/VXPopUpTwoBtnCV.h"
#include "ui/kit/controls/VXHalfRoundButton.h"
#include "ui/kit/controls/VXImageButton.h"
#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/controls/VXLogoButton.h"
#include "ui/kit/style/VXLayerEffect.h"
#include "ui/kit/views/VXTitleContentTwoBtnView.h"
#include "ui/main/VXIndicateView.h"
#include "ui/main/VXMainController.h"
#include "ui/settings/VXScrollWheelSettingView.h"
#include "ui/main/VXMainLayout.h"
#include "ui/main/VXMainView.h"
#include "ui/main/VXMouseButton.h"
#include "ui/services/VXScreenServices.h"
#include "util/VXNotificationCenter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace vxmaintest;

// Runs the whole main screen over a real store, with a test listener, a recording workspace,
// credentials held in memory and, for sync, a scripted HTTP server. SetUp attaches the services to
// the host, and load() or loadAndSettle() then builds the controller, which a test operates by
// clicks, direct calls or notifications. Results are read back from widgets found by object name,
// from the fakes and from the store. Welcome note, filling and fades run on timers, so tests wait
// for a visible condition, or for a fixed time when they prove that nothing happens.
class MainControllerTest : public StoreTest
{
protected:
    QWidget host;
    TestMouseListener listener;
    VXRecordingWorkspace workspace;
    std::unique_ptr<VXMainController> controller;
    // Optional, so that its lifetime can be set by hand: installed after the base SetUp, removed
    // before the base TearDown.
    std::optional<VXScopedBackend<VXCredentialStore>> credentials;

    void SetUp() override
    {
        StoreTest::SetUp();
        useLanguage("en");
        credentials.emplace(std::make_shared<VXMemoryCredentialStore>());
        VXUserInfoTool::load();
        // A key left over from an earlier run would request a settings popup in tests that do not
        // expect one.
        QSettings().remove(QStringLiteral("kRelaunchMouseTypeKey"));
        VXPopUpFunction::setWelcomeViewDuration(0.2);
        VXScreenServices services;
        // The services take plain pointers to fixture members, so the listener and the workspace
        // have to outlive the controller.
        services.mouseListener = &listener;
        services.workspace = &workspace;
        VXScreenServices::attach(&host, services);
        vxuitest::showHost(&host);
    }
    void TearDown() override
    {
        // The controller is destroyed first, while the credentials and the store are still there
        // for it.
        controller.reset();
        credentials.reset();
        StoreTest::TearDown();
    }

    // The new controller is built before the assignment destroys an old one. Tests that load in a
    // loop therefore reset the controller at the end of each round, so that two screens never
    // share the host. The 1000 by 700 size is what the layout numbers in the tests are based on.
    VXMainController *load()
    {
        controller = std::make_unique<VXMainController>(&host);
        controller->view()->setGeometry(0, 0, 1000, 700);
        controller->view()->show();
        return controller.get();
    }
    // With the mouse there, past the welcome note and the first filling of the indicators.
    VXMainController *loadAndSettle()
    {
        // Set before loading; otherwise the device notice would follow the welcome note and cover
        // the screen.
        listener.setIsMouseMatching(true);
        load();
        EXPECT_TRUE(vxtest::waitUntil([&] { return shown<VXWelcomeView>(controller->view()).isEmpty(); }, 2000));
        // Longer than the 0.35 s after which the indicators are filled. Their fades may still be
        // running afterwards, so tests that read alpha also wait for allSettled().
        vxtest::spin(400);
        return controller.get();
    }
    // The screen's widgets, by object name.
    template <typename T>
    T *part(const char *name) const
    {
        // Searches direct children only, so a widget of the same name inside a popup is not picked
        // up. The result is null when either the name or the type does not match.
        return controller->view()->findChild<T *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    }
    VXIndicateView *mswIndicateView() const { return part<VXIndicateView>("mswIndicateView"); }
    VXIndicateView *middleIndicateView() const { return part<VXIndicateView>("middleIndicateView"); }
    VXIndicateView *sideDownIndicateView() const { return part<VXIndicateView>("sideDownIndicateView"); }
    VXIndicateView *sideUpIndicateView() const { return part<VXIndicateView>("sideUpIndicateView"); }
    VXIndicateView *sswIndicateView() const { return part<VXIndicateView>("sswIndicateView"); }
    VXHalfRoundButton *restoreDefaultBtn() const { return part<VXHalfRoundButton>("restoreDefaultBtn"); }
    VXHalfRoundButton *driverBtn() const { return part<VXHalfRoundButton>("driverBtn"); }
    VXHalfRoundButton *connectDeviceBtn() const { return part<VXHalfRoundButton>("connectDeviceBtn"); }
    VXImageButton *aboutBtn() const { return part<VXImageButton>("aboutBtn"); }
    VXImageButton *syncBtn() const { return part<VXImageButton>("syncBtn"); }
    VXImageButton *loginBtn() const { return part<VXImageButton>("loginBtn"); }
    VXMouseButton *middleBtn() const { return part<VXMouseButton>("middleBtn"); }
    VXMouseButton *sideUpBtn() const { return part<VXMouseButton>("sideUpBtn"); }
    VXMouseButton *sideDownBtn() const { return part<VXMouseButton>("sideDownBtn"); }
    VXMouseButton *middleScrollWheelBtn() const { return part<VXMouseButton>("middleScrollWheelBtn"); }
    VXMouseButton *sideScrollWheelBtn() const { return part<VXMouseButton>("sideScrollWheelBtn"); }
    VXImageView *bgImageV() const { return part<VXImageView>("bgImageV"); }
    // The order is fixed, because tests compare names() with a list and use index 0 for the first
    // wheel.
    QList<VXIndicateView *> indicators() const
    {
        return {mswIndicateView(), middleIndicateView(), sideDownIndicateView(),
                sideUpIndicateView(), sswIndicateView()};
    }
    // Gives each of the five controls a function with a visible name, so that every indicator has
    // something to show and later something to lose.
    static void customiseAll()
    {
        auto mgr = VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
        const std::pair<quint16, const char *> keys[] = {
            {VXUsageMiddleScrollWheel, kActionSoundKey}, {VXUsageMiddle, kActionShowDesktop},
            {VXUsageSideDown, kActionBack},               {VXUsageSideUp, kActionMouseChick},
            {VXUsageSideScrollWheel, kActionAppNavKey},
        };
        for (const auto &[usage, key] : keys) {
            auto entry = mgr->getMouseKeyModel(usage);
            // Both keys are set in one write. The click key goes to all entries, but it shows only
            // where the action is the click action: the side-up control then reads "Double-click
            // the left button".
            VXStore::defaultStore().write([&] {
                entry->setActionKey(QString::fromLatin1(key));
                entry->setChickActionKey(QString::fromLatin1(kMouseChickLeftDoubleKey));
            });
        }
    }
    // Reads the label's text, which is what the user sees, and not the view's actionName().
    static QStringList names(const QList<VXIndicateView *> &views)
    {
        QStringList result;
        for (VXIndicateView *v : views)
            result << v->actionNameLabel()->text();
        return result;
    }
    // Also true before the first filling, when nothing has begun to move. A wait for a fade that
    // has yet to start needs a second condition, such as a text or an alpha.
    bool allSettled() const
    {
        for (VXIndicateView *v : indicators())
            if (v->isAnimating())
                return false;
        return true;
    }
};

TEST_F(MainControllerTest, WithoutAMouseTheDeviceNoticeFollowsTheWelcomeAndClosesOnArrival)
{
    load();
    EXPECT_EQ(shown<VXWelcomeView>(controller->view()).size(), 1);
    EXPECT_TRUE(shown<VXDeviceNoConnectView>(controller->view()).isEmpty());
    // The notice must wait for the welcome note to go; the check after it makes sure that the two
    // are not shown together.
    ASSERT_TRUE(vxtest::waitUntil([&] { return shown<VXDeviceNoConnectView>(controller->view()).size() == 1; }, 2000));
    EXPECT_TRUE(shown<VXWelcomeView>(controller->view()).isEmpty());
    EXPECT_TRUE(restoreDefaultBtn()->isForbidEffect()) << "the strip is quiet under a popup";

    // Its connect button opens the Bluetooth settings.
    vxuitest::click(
        vxuitest::part<VXHalfRoundButton>(shown<VXDeviceNoConnectView>(controller->view())[0], "connectBtn"));
    EXPECT_EQ(workspace.bluetoothSettingsOpened, 1);

    // The arrival alone has to close the notice and wake the strip; nothing is clicked.
    listener.arrive();
    EXPECT_TRUE(vxtest::waitUntil([&] { return shown<VXDeviceNoConnectView>(controller->view()).isEmpty(); }, 1000));
    EXPECT_FALSE(restoreDefaultBtn()->isForbidEffect());
}

TEST_F(MainControllerTest, RelaunchKeyReopensTheSettingsOfItsControlOnceAndIsRemoved)
{
    struct Case {
        QVariant stored;
        int requested; // -1: nothing
    };
    // A number stored as text works like a number: "4" requests the side-down control. The value
    // 56, text that is no number and a missing value all request nothing.
    const Case cases[] = {{5, VXUsageSideUp}, {"4", VXUsageSideDown}, {3, VXUsageMiddle},
                          {56, -1},       {"garbage", -1},       {QVariant(), -1}};
    listener.setIsMouseMatching(true);
    for (const Case &c : cases) {
        // The invalid variant stands for a missing key, so nothing is written for it.
        if (c.stored.isValid())
            QSettings().setValue("kRelaunchMouseTypeKey", c.stored);
        load();
        // The spy is connected after construction, which is early enough only because the request
        // comes later in the start sequence.
        QSignalSpy requests(controller.get(), &VXMainController::settingsPopupRequested);
        ASSERT_TRUE(vxtest::waitUntil([&] { return shown<VXWelcomeView>(controller->view()).isEmpty(); }, 2000));
        // Leaves time for a late or repeated request, so that the counts of 0 and 1 mean
        // something.
        vxtest::spin(50);
        if (c.requested < 0) {
            EXPECT_EQ(requests.size(), 0) << c.stored.toString().toStdString();
        } else {
            ASSERT_EQ(requests.size(), 1) << c.stored.toString().toStdString();
            EXPECT_EQ(requests[0][0].toInt(), c.requested);
        }
        // The key has to be gone after unusable values too, or each later start would read it
        // again.
        EXPECT_FALSE(QSettings().contains("kRelaunchMouseTypeKey"));
        EXPECT_TRUE(shown<VXDeviceNoConnectView>(controller->view()).isEmpty()) << "the mouse is there";
        controller.reset();
    }
}

TEST_F(MainControllerTest, IndicatorsFillFromTheMappingAfterLoading)
{
    customiseAll();
    // An empty key is a different case from the "none" action: it must give an empty label, not
    // the word "None".
    auto entry = VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->getMouseKeyModel(VXUsageSideDown);
    VXStore::defaultStore().write([&] { entry->setActionKey(QString()); });

    load();
    for (VXIndicateView *v : indicators())
        EXPECT_EQ(v->alpha(), 0.0);
    // Stays well below the 0.35 s delay, so the labels must still be empty.
    vxtest::spin(200);
    EXPECT_EQ(names(indicators()), QStringList({"", "", "", "", ""})) << "filled 0.35 s after loading";
    // The first label shows that the filling has happened. Waiting for allSettled() alone could
    // succeed before any fade had begun.
    ASSERT_TRUE(vxtest::waitUntil([&] { return names(indicators())[0] == "Volume control"; }, 1000));
    ASSERT_TRUE(vxtest::waitUntil([&] { return allSettled(); }, 1000));
    EXPECT_EQ(names(indicators()),
              QStringList({"Volume control", "Show desktop", "", "Double-click the left button", "Navigate between apps"}));
    EXPECT_EQ(sideDownIndicateView()->actionNameLabel()->text(), "") << "an empty key shows no name";
}

TEST_F(MainControllerTest, RestoreDefaultsThroughTheConfirmationFadesEveryIndicator)
{
    customiseAll();
    loadAndSettle();
    // All five must be visible first, or the zero alphas checked after the restore would prove
    // nothing.
    ASSERT_TRUE(vxtest::waitUntil([&] { return allSettled(); }, 1000));
    for (VXIndicateView *v : indicators())
        ASSERT_EQ(v->alpha(), 1.0);

    vxuitest::click(restoreDefaultBtn());
    // Gives the confirmation time to appear before its buttons are looked up.
    vxtest::spin(300);
    ASSERT_EQ(shown<VXTitleContentTwoBtnView>(controller->view()).size(), 1);
    VXPopUpTwoBtnCV *buttons = visibleButtons(shown<VXTitleContentTwoBtnView>(controller->view())[0]);
    ASSERT_TRUE(buttons);
    // The right button confirms; only this click starts the restore.
    vxuitest::click(buttons->rightBtn);

    ASSERT_TRUE(vxtest::waitUntil([&] { return allSettled(); }, 1000));
    for (VXIndicateView *v : indicators()) {
        EXPECT_EQ(v->alpha(), 0.0) << v->objectName().toStdString();
        EXPECT_EQ(v->actionName(), "None");
    }
    // Looks the entry up again, to show that the restore reached the store and not just the
    // labels.
    auto middle = VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->middleModel();
    EXPECT_EQ(middle->actionKey(), kActionNoneKey);
}

TEST_F(MainControllerTest, SecondUploadOnlySaysUploadingAndResultsAreToasted)
{
    customiseAll();
    ScriptedHttpServer server;
    // Takes a command line, program name first, and points the sync requests at the local server.
    ASSERT_TRUE(VXServiceURL::configure({"vexlo", "--service-url", server.baseURL()}));
    // The replies are used in order: the first request succeeds and the next one gets the 503.
    server.replyJson(R"({"code":0,"data":{}})");
    server.reply(503, "busy");
    loadAndSettle();

    controller->uploadScheme();
    EXPECT_TRUE(controller->isUploading());
    // The test runs no event loop between the two calls, so the first upload is still under way
    // and this one may only show the toast.
    controller->uploadScheme();
    EXPECT_EQ(toastTexts(), QStringList({"Uploading"}));
    ASSERT_TRUE(vxtest::waitUntil([&] { return !controller->isUploading(); }, 3000));
    EXPECT_EQ(toastTexts(), QStringList({"Upload completed."}));
    // Gives a wrongly sent second request time to reach the server before the count is read.
    vxtest::spin(100);
    EXPECT_EQ(server.requests.size(), 1) << "the second request was not sent";

    // A new upload must be possible once the first has ended. It receives the 503, so the failure
    // has to clear the uploading state as well.
    controller->uploadScheme();
    ASSERT_TRUE(vxtest::waitUntil([&] { return !controller->isUploading(); }, 3000));
    EXPECT_EQ(toastTexts(), QStringList({"Upload failed."}));
}

TEST_F(MainControllerTest, AChangeByAnotherProcessRefreshesTheIndicatorsWhileOpen)
{
    VXStoreFollower::shared()->start();
    loadAndSettle();
    // Without this check the final wait could succeed on a text that was there from the start.
    ASSERT_NE(middleIndicateView()->actionNameLabel()->text(), "Show desktop");

    // The agent's or the command line's connection to the same file.
    auto other = otherProcess();
    // The entry is fetched through the other connection and changed in that connection's write, so
    // this process can learn of it only from the database.
    auto entry = other->objects<VXMouseKeyModel>(VXPredicate::equal(QStringLiteral("keyName"), QStringLiteral("VXMouseTypeMiddle")));
    ASSERT_EQ(entry.size(), 1u);
    ASSERT_TRUE(other->write([&] { entry.front()->setActionKey(QString::fromLatin1(kActionShowDesktop)); }));

    ASSERT_TRUE(vxtest::waitUntil([&] { return middleIndicateView()->actionNameLabel()->text() == "Show desktop"; }, 2000));
}

TEST_F(MainControllerTest, DownloadRefreshesTheIndicatorsOrToastsTheFailure)
{
    ScriptedHttpServer server;
    ASSERT_TRUE(VXServiceURL::configure({"vexlo", "--service-url", server.baseURL()}));
    loadAndSettle();
    // A scheme made from a customised mapping, then the store reset.
    customiseAll();
    // Taken while the custom mapping is still stored. The store is emptied next, so "Show desktop"
    // can come back only through the download.
    const QString scheme = VXSyncTool::getJSONStr();
    VXMouseStoreMgr::deleteAllObjs();
    // The scheme travels as a string inside the JSON reply, not as a nested object.
    QJsonObject data{{"configContent", scheme}, {"configType", "mac_zr420s"}};
    server.replyJson(QJsonDocument(QJsonObject{{"code", 0}, {"data", data}}).toJson(QJsonDocument::Compact));
    server.reply(500, "{}");

    controller->downloadScheme();
    ASSERT_TRUE(vxtest::waitUntil([&] { return toastTexts() == QStringList({"Synced"}); }, 3000));
    // Alpha 1.0 is required as well, since allSettled() also holds in the moment before the
    // fade-in begins.
    ASSERT_TRUE(vxtest::waitUntil([&] { return allSettled() && middleIndicateView()->alpha() == 1.0; }, 1000));
    EXPECT_EQ(middleIndicateView()->actionNameLabel()->text(), "Show desktop");

    // The second scripted reply is a 500, which must end in the failure toast.
    controller->downloadScheme();
    ASSERT_TRUE(vxtest::waitUntil([&] { return toastTexts() == QStringList({"Sync failed."}); }, 3000));
}

TEST_F(MainControllerTest, ConnectDevicesOpensBluetoothSettingsOrSaysThereAreNone)
{
    loadAndSettle();
    vxuitest::click(connectDeviceBtn());
    EXPECT_EQ(workspace.bluetoothSettingsOpened, 1);
    EXPECT_TRUE(toastTexts().isEmpty());

    // The workspace still counts the attempt, so the total rises to 2, but the user is now told
    // that no tool was found.
    workspace.hasBluetoothSettings = false;
    vxuitest::click(connectDeviceBtn());
    EXPECT_EQ(workspace.bluetoothSettingsOpened, 2);
    EXPECT_EQ(toastTexts(), QStringList({"No Bluetooth settings tool was found."}));
}

TEST_F(MainControllerTest, SignedOutAccountAndCloudButtonsShowSignInAndSignOutResetsTheButton)
{
    loadAndSettle();
    EXPECT_EQ(loginBtn()->titleLabel()->text(), "Sign in/sign up");
    // Selected by hand, so that the click has a state to undo; a button that was never selected
    // would pass anyway.
    syncBtn()->setIsSelected(true);
    vxuitest::click(syncBtn());
    EXPECT_FALSE(syncBtn()->isSelected());
    EXPECT_FALSE(controller->isUploading()) << "nothing is uploaded while signed out";

    VXUserInfoTool::saveNickName("Ada");
    VXUserInfoTool::saveToken("token-1");
    // Saving the account data does not by itself promise a new title, so the button is refreshed
    // explicitly.
    controller->displayLoginBtn();
    EXPECT_EQ(loginBtn()->titleLabel()->text(), "Ada");
    EXPECT_EQ(loginBtn()->nImageName(), "btn_my");
    const int widthSignedIn = loginBtn()->width();

    // The checks follow without a wait, so the sign-out has to be finished when the post returns.
    VXNotificationCenter::defaultCenter()->postNotificationName(VXLogoutNotification);
    EXPECT_FALSE(VXUserInfoTool::isLogin());
    EXPECT_EQ(VXUserInfoTool::nickName(), "");
    EXPECT_EQ(loginBtn()->titleLabel()->text(), "Sign in/sign up");
    EXPECT_NE(loginBtn()->width(), widthSignedIn) << "the button takes the width of its title";
    // The right edge stays put and the button changes width to the left. The extra 1 is there
    // because QRect::right() is the last column inside the rectangle.
    EXPECT_EQ(loginBtn()->geometry().right(), 1000 - VXMainLayout::kImageButtonRight - 1);
}

TEST_F(MainControllerTest, LongNicknameIsCutWithTheWholeNameInTheTooltipAndTheButtonsStayInside)
{
    // 64 characters, too wide for the button. The different ending belongs to the part that is
    // expected to be cut off.
    const QString nick = QString(60, QLatin1Char('W')) + QStringLiteral("Ends");
    for (const char *lang : {"en", "cn"}) {
        useLanguage(lang);
        loadAndSettle();
        VXUserInfoTool::saveNickName(nick);
        VXUserInfoTool::saveToken("token-1");
        controller->displayLoginBtn();
        EXPECT_NE(loginBtn()->titleLabel()->text(), nick) << lang;
        EXPECT_TRUE(loginBtn()->titleLabel()->text().startsWith("WWW")) << lang;
        EXPECT_EQ(loginBtn()->toolTip(), nick) << lang;
        EXPECT_EQ(loginBtn()->accessibleName(), nick) << lang;
        // The account button grows towards its neighbours, so the whole top row is checked, pair
        // by pair.
        const QList<QWidget *> top = {part<QWidget>("appChooserBtn"), aboutBtn(), syncBtn(), loginBtn()};
        for (qsizetype i = 0; i < top.size(); ++i) {
            EXPECT_TRUE(controller->view()->rect().contains(top[i]->geometry())) << lang << i;
            for (qsizetype j = i + 1; j < top.size(); ++j)
                EXPECT_FALSE(top[i]->geometry().intersects(top[j]->geometry())) << lang << i << j;
        }
        // The wanted width may be fractional, so it is rounded up; one pixel less would clip the
        // title.
        EXPECT_GE(loginBtn()->width(), qCeil(loginBtn()->getWidth())) << lang;

        // A short one is shown whole, without a tooltip.
        VXUserInfoTool::saveNickName("Ada");
        // Going from long to short also proves that the old tooltip is cleared.
        controller->displayLoginBtn();
        EXPECT_EQ(loginBtn()->titleLabel()->text(), "Ada");
        EXPECT_TRUE(loginBtn()->toolTip().isEmpty());
        // Signs out so that the next language starts from the same state as the first.
        VXNotificationCenter::defaultCenter()->postNotificationName(VXLogoutNotification);
        controller.reset();
    }
}

TEST_F(MainControllerTest, AboutFadesThePictureAndQuietsTheStripWhileShown)
{
    loadAndSettle();
    vxuitest::click(aboutBtn());
    ASSERT_EQ(shown<VXAboutView>(controller->view()).size(), 1);
    EXPECT_TRUE(aboutBtn()->isSelected());
    EXPECT_TRUE(driverBtn()->isForbidEffect());
    // The picture fades, so its end state is polled for, while selection and the quiet strip must
    // hold directly after the click.
    ASSERT_TRUE(vxtest::waitUntil([&] { return VXLayerEffect::alphaOf(bgImageV()) == 0.0; }, 1000));

    // The logo button inside the page closes it, and the picture, the about button and the strip
    // must all return to normal.
    vxuitest::click(vxuitest::part<VXLogoButton>(shown<VXAboutView>(controller->view())[0], "logoBtn"));
    ASSERT_TRUE(vxtest::waitUntil([&] { return VXLayerEffect::alphaOf(bgImageV()) == 1.0; }, 1000));
    EXPECT_FALSE(aboutBtn()->isSelected());
    EXPECT_FALSE(driverBtn()->isForbidEffect());
}

TEST_F(MainControllerTest, SettingsStatusMarksOnlyItsOwnIndicatorAndSpot)
{
    loadAndSettle();
    // The callback for one control's settings: true marks its spot and indicator and quiets the
    // strip, false undoes it. Calling it directly needs no popup.
    auto status = controller->settingStatusBlock(VXUsageSideUp);
    status(true);
    EXPECT_TRUE(sideUpBtn()->isSelected());
    EXPECT_TRUE(sideUpIndicateView()->isSelect());
    EXPECT_FALSE(middleIndicateView()->isSelect());
    EXPECT_FALSE(sideDownIndicateView()->isSelect());
    EXPECT_TRUE(connectDeviceBtn()->isForbidEffect());
    status(false);
    EXPECT_FALSE(sideUpBtn()->isSelected());
    EXPECT_FALSE(sideUpIndicateView()->isSelect());

    // The spot on a wheel opens the wheel's own popup, which then covers the picture.
    QSignalSpy requests(controller.get(), &VXMainController::settingsPopupRequested);
    vxuitest::click(middleScrollWheelBtn());
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0][0].toInt(), VXUsageMiddleScrollWheel);
    // The request signal is not the whole result; the wheel's settings view has to appear on the
    // screen as well.
    EXPECT_TRUE(vxtest::waitUntil([this] { return controller->view()->findChild<VXScrollWheelSettingView *>() != nullptr; }));
    // While the popup is open, a click on another spot must not request a second one, so the count
    // stays at 1.
    vxuitest::click(sideDownBtn());
    EXPECT_EQ(requests.size(), 1);
}

// Every function name the mapping can show, in the current language.
QStringList allFunctionNames()
{
    // The names are looked up at each call, so a test that switches language gets the new ones.
    QStringList names;
    for (const char *key : {kActionShowDesktop, kActionLaunchpad, kActionMissionControl, kActionApplicationWindows,
                            kActionITunesPlay, kActionBrightenssDown, kActionBrightenssUp, kActionSoundMute,
                            kActionSoundDown, kActionSoundUp, kActionOpenURL, kActionOpenFile, kActionOpenFolder,
                            kActionScreenCapture, kActionBack, kActionForward, kActionKeyBoardCombination,
                            kActionSearchWindow, kActionIlluminationUp, kActionIlluminationDown,
                            kActionIlluminationToggle, kActionNotificationKey, kActionBrightenssKey, kActionSoundKey,
                            kActionAppNavKey, kActionDesktopKey})
        names << VXActionDisplayName(QString::fromLatin1(key));
    // Click functions have their own lookup; the general click action is left out above because
    // the kind of click is what gets shown.
    for (const char *key : {kMouseChickLeftKey, kMouseChickLeftDoubleKey, kMouseChickLeftTripleKey, kMouseChickRightKey})
        names << VXClickDisplayName(QString::fromLatin1(key));
    // A null QString equals an empty one, so this drops every key without a display name.
    names.removeAll(QString());
    return names;
}

TEST_F(MainControllerTest, LayoutInBothLanguagesLeavesNothingClippedOrOverlapping)
{
    for (const char *lang : {"en", "cn"}) {
        useLanguage(lang);
        loadAndSettle();
        const QSize content = controller->view()->size();
        // The 300 by 440 picture is centred: (1000 - 300) / 2 = 350 and (700 - 440) / 2 = 130.
        EXPECT_EQ(bgImageV()->geometry(), QRect(350, 130, 300, 440)) << lang;

        // Each line starts at its control: the left end for lines running right, the right end otherwise.
        for (VXIndicateView *v : indicators()) {
            // The line's geometry is relative to its indicator; adding the indicator's position
            // gives screen coordinates, the same as those of the control centres.
            const QRect line = v->indicateLine()->geometry().translated(v->pos());
            // QRect::right() is the last column inside the line, so the right end is one further:
            // a line at 300 with a width of 100 has right() 399 and ends at 400.
            const QPoint start = v->direction() != 0 ? line.topLeft() : QPoint(line.right() + 1, line.top());
            // Any of the five control centres will do. One pixel of distance is allowed, because
            // the centres are rounded to whole points.
            bool atAControl = false;
            for (quint16 usage : {3, 4, 5, 56, 568})
                atAControl |= (VXMainLayout::controlCentre(content, usage).toPoint() - start).manhattanLength() <= 1;
            EXPECT_TRUE(atAControl) << lang << " " << v->objectName().toStdString();
        }
        EXPECT_EQ(mswIndicateView()->lineLength(), qstrcmp(lang, "en") == 0 ? 140 : 210);
        EXPECT_EQ(sswIndicateView()->direction(), 0);

        // Every name fits its indicator's label, on at most two lines.
        for (VXIndicateView *v : indicators()) {
            QLabel *label = v->actionNameLabel();
            EXPECT_GE(label->width(), 100) << lang << " " << v->objectName().toStdString();
            for (const QString &name : allFunctionNames()) {
                // Measures the name wrapped at the label's real width, in a box tall enough not to
                // limit the height.
                const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 1000),
                                                                        Qt::TextWordWrap, name);
                // Word wrap breaks only between words, so a single word that is too long shows up
                // as excess width, and too many lines show up as excess height.
                EXPECT_LE(needed.width(), label->width()) << lang << " " << name.toStdString();
                EXPECT_LE(needed.height(), label->height()) << lang << " " << name.toStdString();
            }
        }

        // The controls lie inside the window and apart from each other.
        const QList<QWidget *> controls = {restoreDefaultBtn(), driverBtn(),
                                           connectDeviceBtn(),  aboutBtn(),
                                           syncBtn(),           loginBtn(),
                                           bgImageV(),          part<QWidget>("connectionLine"),
                                           part<QWidget>("agentSwitchView")};
        // Each pair is compared once, since j starts after i. Controls may touch, because
        // intersects() needs a shared pixel.
        for (qsizetype i = 0; i < controls.size(); ++i) {
            EXPECT_TRUE(controller->view()->rect().contains(controls[i]->geometry())) << lang << i;
            for (qsizetype j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry())) << lang << i << j;
        }
        // Keeps 16 pixels of the button's width free beside its text, so the title does not run
        // into the rounded end.
        for (VXHalfRoundButton *b : {restoreDefaultBtn(), driverBtn(),
                                     connectDeviceBtn()})
            EXPECT_LE(QFontMetrics(b->titleFont()).horizontalAdvance(b->text()), b->width() - 16) << lang;
        for (VXImageButton *b : {aboutBtn(), syncBtn(), loginBtn()})
            EXPECT_GE(b->width(), qCeil(b->getWidth())) << lang;
        EXPECT_EQ(restoreDefaultBtn()->width(), qstrcmp(lang, "en") == 0 ? 180 : 120);
        // Removes this screen before the language changes and the next one is built on the same
        // host.
        controller.reset();
    }
}

} // namespace
