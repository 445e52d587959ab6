// The main screen's connection line follows a simulated receiver and Bluetooth mouse arriving
// and leaving while the screen is open, in both languages, through the real udev backend.
#include "support/VXSimulatedMouse.h"

#include "ui/MainScreenSupport.h"
#include "ui/UiTestHelpers.h"
#include "fakes/VXFakeInputAccess.h"
#include "fakes/VXMemoryCredentialStore.h"
#include "store/StoreFixture.h"
#include "support/TestSupport.h"

#include "engine/VXMouseListener.h"
#include "platform/VXInputAccess.h"
#include "store/VXUserInfoTool.h"
#include "ui/main/VXConnectionLine.h"
#include "ui/device/VXDevicePopUps.h"
#include "ui/main/VXMainController.h"
#include "ui/main/VXMainView.h"
#include "ui/services/VXScreenServices.h"

#include <gtest/gtest.h>

namespace {

using namespace vxmaintest;

// Runs one hot-plug sequence per language against simulated devices. The fixture prepares the
// store, the language, the credentials and a listener of its own; the test then starts the
// listener, builds the controller and adds and removes devices. The listener is handed over
// through the services attached to the host widget, so attaching comes before the controller is
// built. Device changes arrive asynchronously, so the text that follows a change is polled for
// instead of being read at once.
class Listener : public VXMouseListener
{
public:
    Listener() = default;
};

// One test parameter: a language code and the exact texts expected in it. The texts are UTF-8,
// which says() relies on when it decodes them.
struct Wording {
    const char *lang;
    const char *receiver;
    const char *bluetooth;
    const char *none;
};

class ConnectionLineTest : public StoreTest, public vxsim::SimulatedMice, public ::testing::WithParamInterface<Wording>
{
protected:
    QWidget host;
    Listener listener;
    // Optional, so that the scoped backend can be installed after the base SetUp and dropped
    // before the base TearDown.
    std::optional<VXScopedBackend<VXCredentialStore>> credentials;
    std::unique_ptr<VXMainController> controller;

    void SetUp() override
    {
        StoreTest::SetUp();
        useLanguage(GetParam().lang);
        credentials.emplace(std::make_shared<VXMemoryCredentialStore>());
        VXUserInfoTool::load();
        VXPopUpFunction::setWelcomeViewDuration(0.05);
        VXScreenServices services;
        services.mouseListener = &listener;
        VXScreenServices::attach(&host, services);
        vxuitest::showHost(&host);
    }
    void TearDown() override
    {
        // The controller goes first, while the credentials backend and the store it was built over
        // are still in place.
        controller.reset();
        credentials.reset();
        StoreTest::TearDown();
    }
    VXConnectionLine *line() const
    {
        return controller->view()->findChild<VXConnectionLine *>(QStringLiteral("connectionLine"));
    }
    // False as well when the line cannot be found. The accessible name has to match, so a text
    // updated without it fails too.
    bool says(const char *text) const
    {
        VXConnectionLine *l = line();
        return l && l->text() == QString::fromUtf8(text) && l->accessibleName() == l->text();
    }
};

TEST_P(ConnectionLineTest, FollowsTheReceiverAndBluetoothWhileTheScreenIsOpen)
{
    const Wording w = GetParam();
    listener.startMouseListenerWithEvent(false);
    controller = std::make_unique<VXMainController>(&host);
    controller->view()->setGeometry(0, 0, 1000, 700);
    controller->view()->show();
    EXPECT_TRUE(says(w.none)) << qPrintable(line()->text());

    const QString receiver = addReceiver(8212);
    ASSERT_TRUE(vxtest::waitUntil([&] { return says(w.receiver); }));
    // Under the picture and inside the window, above the strip of buttons.
    const QRect r = line()->geometry();
    EXPECT_TRUE(controller->view()->rect().contains(r));
    EXPECT_GE(r.width(), line()->sizeHint().width());
    for (const char *name : {"bgImageV", "restoreDefaultBtn", "driverBtn", "connectDeviceBtn"}) {
        auto *other = controller->view()->findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_TRUE(other) << name;
        EXPECT_FALSE(other->geometry().intersects(r)) << name;
    }

    // A Bluetooth mouse beside the receiver: the receiver still carries the mouse.
    const QString bt = addHid("0005:0A5C:0001.0007", nullptr, "0005:00000A5C:00000001", "BT Mouse",
                              vxsim::kMouseDescriptor, sizeof vxsim::kMouseDescriptor);
    // Polling would prove nothing here, because the receiver's text is already showing and the
    // wait would end at once. The pause gives the new device time to cause a wrong change.
    vxtest::spin(100);
    EXPECT_TRUE(says(w.receiver));
    // With the Bluetooth mouse still present, losing the receiver must fall back to Bluetooth and
    // not straight to the unconnected text.
    remove(receiver);
    ASSERT_TRUE(vxtest::waitUntil([&] { return says(w.bluetooth); }));
    remove(bt);
    ASSERT_TRUE(vxtest::waitUntil([&] { return says(w.none); }));
}

INSTANTIATE_TEST_SUITE_P(Languages, ConnectionLineTest,
                         ::testing::Values(Wording{"en", "Connected through the receiver", "Connected over Bluetooth",
                                                   "Not connected"},
                                           Wording{"cn", "已通过接收器连接", "已通过蓝牙连接", "未连接"}),
                         [](const auto &info) { return std::string(info.param.lang); });

} // namespace
