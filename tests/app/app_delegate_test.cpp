// Start-up of the long-lived services and the pause of a shortcut recording when the
// application stops being the active one.
#include "app/AppDelegate.h"
#include "engine/VXKeyBoardListener.h"
#include "engine/VXMouseListener.h"
#include "model/VXVendorID.h"
#include "fakes/VXFakeEngineDevices.h"
#include "fakes/VXFakeInputAccess.h"
#include "platform/VXInputAccess.h"
#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(AppDelegateTest, LaunchStartsTheListenerWithoutEventsAndInstallsTheDatabase)
{
    qputenv("VEXLO_SERVICE_URL", "http://127.0.0.1:9/v1"); // the update check finds nobody
    VXScopedBackend<VXHIDManager> hid{VXFakeHIDManager::factory()};
    AppDelegate delegate;
    delegate.install(*qApp);
    EXPECT_EQ(VXFakeHIDManager::last, nullptr) << "the services start once the event loop runs";
    vxtest::spin(20);

    ASSERT_NE(VXFakeHIDManager::last, nullptr);
    EXPECT_TRUE(VXFakeHIDManager::last->opened);
    EXPECT_FALSE(VXFakeHIDManager::last->onValue) << "the mapping is edited, not performed";
    VXMouseListener *listener = VXMouseListener::sharedVXMouseListener();
    EXPECT_FALSE(listener->withEvent());
    ASSERT_TRUE(VXObjectStore::hasDefaultConfiguration());
    EXPECT_EQ(VXObjectStore::defaultConfiguration().filePath, VXStore::databaseFilePath());

    ASSERT_TRUE(VXFakeHIDManager::last->arrive("usb", VXFakeHIDManager::mouse(VXVendorID, 8212, "USB")));
    EXPECT_TRUE(listener->isMouseMatching());
    EXPECT_EQ(listener->pid(), 8212);
}

// Given the main window, the services wait for its first frame, so the window comes up first;
// a window that is never painted delays them by a second at most.
TEST(AppDelegateTest, WithTheMainWindowTheServicesStartAfterItsFirstFrame)
{
    qputenv("VEXLO_SERVICE_URL", "http://127.0.0.1:9/v1");
    {
        VXScopedBackend<VXHIDManager> hid{VXFakeHIDManager::factory()};
        QWidget window;
        window.resize(200, 200);
        AppDelegate delegate;
        delegate.install(*qApp, &window);
        vxtest::spin(100);
        EXPECT_EQ(VXFakeHIDManager::last, nullptr) << "nothing starts before the window is on screen";
        window.show();
        EXPECT_TRUE(vxtest::waitUntil([] { return VXFakeHIDManager::last != nullptr; }, AppDelegate::kLaunchWaitMs / 2));
    }
    {
        VXScopedBackend<VXHIDManager> hid{VXFakeHIDManager::factory()};
        VXFakeHIDManager::last = nullptr; // the listener still holds the first one
        QWidget hidden;
        AppDelegate delegate;
        delegate.install(*qApp, &hidden);
        EXPECT_TRUE(vxtest::waitUntil([] { return VXFakeHIDManager::last != nullptr; }, AppDelegate::kLaunchWaitMs * 3));
    }
}

TEST(AppDelegateTest, LeavingTheApplicationPausesARecording)
{
    VXScopedBackend<VXKeyCapture> keys{VXFakeKeyCapture::factory()};
    VXScopedBackend<VXInputAccess> access{VXFakeInputAccess::granted()};
    AppDelegate delegate;
    delegate.install(*qApp);
    VXKeyBoardListener *recorder = VXKeyBoardListener::sharedVXKeyBoardListener();

    recorder->startKeyBoardListenerCallBack({}, {});
    ASSERT_TRUE(recorder->isListening());
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(recorder->isListening());

    // While the recording holds the whole keyboard the toolkit reports the application as
    // inactive although the user is still in it; the recorder itself hears when they leave.
    ASSERT_EQ(VXFakeKeyCapture::live.size(), 1);
    VXFakeKeyCapture *capture = VXFakeKeyCapture::live[0];
    capture->grabsKeyboard = true;
    recorder->startKeyBoardListenerCallBack({}, {});
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_TRUE(recorder->isListening());
    capture->loseActivation();
    EXPECT_FALSE(recorder->isListening());
    EXPECT_FALSE(capture->swallowing);
}

} // namespace
