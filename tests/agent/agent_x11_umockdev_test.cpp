// The agent program for real: a simulated mouse (umockdev) read with libevdev, the mapping in
// a database that this test writes as another process would, the functions posted with XTest
// to the test display and observed there with XInput 2; the test plays the window manager.
#include "support/VXSimulatedMouse.h"

#include "agent/AgentProcess.h"
#include "model/VXActionKeys.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <X11/keysym.h>

// Xlib's macros (None, Bool...) come after every other header.
#include "support/VXRawInputObserver.h"
#include "support/VXTestWindowManager.h"

namespace {

using vxtest::RawEvent;

constexpr quint64 kCommand = 0x100000;

class AgentProcessTest : public ::testing::Test, public vxsim::SimulatedMice, public vxtest::TestWindowManager
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
        ASSERT_TRUE(data.isValid() && runtime.isValid());
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        VXObjectStore::closeDefaultStore();
        VXStore::setupStoreConfiguration();
        ASSERT_TRUE(observer.ready());
        ASSERT_TRUE(open());
    }
    void TearDown() override { VXObjectStore::closeDefaultStore(); }

    // The agent as the session starts it, telling about the store, the tracker and removals.
    std::unique_ptr<AgentProcess> startAgent(const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        return std::make_unique<AgentProcess>(QStringList{"--log", "Store,Active,Debug"}, env);
    }
    // The receiver with its readable node, as plugged in (each time at another port).
    QString plug()
    {
        ++plugs;
        const QByteArray port = "1-" + QByteArray::number(plugs + 1);
        const QByteArray instance = QByteArray::number(plugs).rightJustified(4, '0');
        const QString hid = addReceiver(8212, vxsim::kMouseDescriptor, sizeof vxsim::kMouseDescriptor,
                                        instance.constData(), port.constData());
        bool ok = false;
        const QString node = addEventNode(hid, true, &ok, 4 + plugs);
        EXPECT_TRUE(ok);
        // The node may come after its hid device was seen: its own arrival opens it.
        umockdev_testbed_uevent(tb, node.toUtf8().constData(), "add");
        return hid;
    }
    // The receiver and its hid device leave.
    void unplug(const QString &hid)
    {
        remove(hid);
        remove(QFileInfo(hid).path());
    }

    // Assigns "Command + key" (a virtual key code) to the upper side button of a record.
    static void assignShortcut(const QString &app, int keyCode)
    {
        auto entry = VXMouseStoreMgr::mouseForApp(app)->sideUpModel();
        ASSERT_TRUE(VXStore::defaultStore().write([&] {
            entry->setActionKey(QString::fromLatin1(kActionKeyBoardCombination));
            entry->combination()->setKeyCode(keyCode);
            entry->combination()->setFlags(kCommand);
        }));
    }
    // Clicks the upper side button; true when the display then sees the key pressed.
    bool clickPerforms(KeySym key)
    {
        EXPECT_TRUE(click(BTN_EXTRA));
        return observer.sees({RawEvent{XI_RawKeyPress, observer.keycode(key)}}, 5000);
    }

    // A window of the application (its class) becomes the active one.
    void activate(const char *windowClass) { TestWindowManager::activate(appWindow("vexlo-test", windowClass)); }

    int plugs = 0;
    QTemporaryDir data;
    QTemporaryDir runtime;
    vxtest::RawObserver observer;
};

TEST_F(AgentProcessTest, PerformsTheStoredShortcutAndAChangeMadeMeanwhileWithoutRestart)
{
    assignShortcut(kAppNameAllKey, 14);
    plug();
    auto agent = startAgent();
    ASSERT_TRUE(agent->waitFor("mouse connected")) << agent->output().toStdString();
    EXPECT_TRUE(clickPerforms(XK_e)) << testing::PrintToString(observer.seen()) << agent->output().toStdString();

    // Changed here, as the window or the command line would; the agent reads it by itself.
    assignShortcut(kAppNameAllKey, 13);
    ASSERT_TRUE(agent->waitFor("changed by another program", 1, 3000)) << agent->output().toStdString();
    EXPECT_TRUE(clickPerforms(XK_w)) << testing::PrintToString(observer.seen());
    EXPECT_TRUE(agent->isRunning());
}

TEST_F(AgentProcessTest, TheFrontmostWindowsApplicationChoosesItsRecordElseAllApplications)
{
    assignShortcut(kAppNameAllKey, 14);
    assignShortcut(QStringLiteral("VexloTestA"), 12);
    announce();
    plug();
    auto agent = startAgent();
    ASSERT_TRUE(agent->waitFor("mouse connected")) << agent->output().toStdString();
    EXPECT_FALSE(agent->output().contains("does not tell"));

    activate("VexloTestA");
    ASSERT_TRUE(agent->waitFor("BundleID:VexloTestA")) << agent->output().toStdString();
    EXPECT_TRUE(clickPerforms(XK_q)) << testing::PrintToString(observer.seen());

    activate("VexloTestB");
    ASSERT_TRUE(agent->waitFor("BundleID:VexloTestB")) << agent->output().toStdString();
    EXPECT_TRUE(clickPerforms(XK_e)) << testing::PrintToString(observer.seen());

    activate("VexloTestA");
    ASSERT_TRUE(agent->waitFor("BundleID:VexloTestA", 2)) << agent->output().toStdString();
    EXPECT_TRUE(clickPerforms(XK_q)) << testing::PrintToString(observer.seen());
}

TEST_F(AgentProcessTest, WithoutAWindowManagerTellingOneLineSaysAllApplicationsAreUsed)
{
    assignShortcut(kAppNameAllKey, 14);
    assignShortcut(QStringLiteral("VexloTestA"), 12);
    plug();
    auto agent = startAgent();
    ASSERT_TRUE(agent->waitFor("mouse connected")) << agent->output().toStdString();
    EXPECT_EQ(agent->output().count("the mapping for all applications is used"), 1) << agent->output().toStdString();
    activate("VexloTestA");
    EXPECT_TRUE(clickPerforms(XK_e)) << testing::PrintToString(observer.seen());
}

TEST_F(AgentProcessTest, TheMouseUnpluggedAndPluggedAgainKeepsWorking)
{
    assignShortcut(kAppNameAllKey, 14);
    const QString first = plug();
    auto agent = startAgent();
    ASSERT_TRUE(agent->waitFor("mouse connected")) << agent->output().toStdString();
    EXPECT_TRUE(clickPerforms(XK_e)) << testing::PrintToString(observer.seen());

    unplug(first);
    ASSERT_TRUE(agent->waitFor("设备移除")) << agent->output().toStdString();
    plug();
    ASSERT_TRUE(agent->waitFor("mouse connected", 2)) << agent->output().toStdString();
    EXPECT_TRUE(clickPerforms(XK_e)) << testing::PrintToString(observer.seen()) << agent->output().toStdString();
    EXPECT_TRUE(agent->isRunning());
}

TEST_F(AgentProcessTest, ASecondAgentInTheSessionExitsAtOnceWithItsLine)
{
    auto first = startAgent();
    ASSERT_TRUE(first->waitFor("performing the mapping")) << first->output().toStdString();
    AgentProcess second;
    ASSERT_TRUE(second.process().waitForFinished(10000));
    EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process().exitCode(), 1);
    EXPECT_TRUE(second.output().contains("another vexlo-agent is already running")) << second.output().toStdString();
    EXPECT_TRUE(first->isRunning());
}

TEST_F(AgentProcessTest, AnUnreadableNodeIsNamedWithItsRuleUntilTheMouseComesBackReadable)
{
    assignShortcut(kAppNameAllKey, 14);
    // udev names the node, but it cannot be opened.
    const QString hid = addReceiver(8212, vxsim::kMouseDescriptor, sizeof vxsim::kMouseDescriptor, "0009", "1-9");
    addEventNode(hid, false, nullptr, 9);
    auto agent = startAgent();
    ASSERT_TRUE(agent->waitFor("waiting until the access is granted")) << agent->output().toStdString();
    const QString said = agent->output();
    EXPECT_TRUE(said.contains("/dev/input/event9 is not readable")) << said.toStdString();
    EXPECT_TRUE(said.contains("packaging/udev/71-vexlo-input.rules")) << said.toStdString();
    EXPECT_FALSE(said.contains("performing the mapping"));

    // The rule installed and the mouse plugged in again.
    unplug(hid);
    plug();
    ASSERT_TRUE(agent->waitFor("performing the mapping")) << agent->output().toStdString();
    ASSERT_TRUE(agent->waitFor("mouse connected")) << agent->output().toStdString();
    EXPECT_TRUE(clickPerforms(XK_e)) << testing::PrintToString(observer.seen());
    EXPECT_EQ(agent->output().count("is not readable"), 1) << "said once, not once a second";
}

TEST_F(AgentProcessTest, OutsideX11WithoutUinputItNamesUinputAndKeepsWaiting)
{
    plug();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    auto agent = startAgent(env);
    ASSERT_TRUE(agent->waitFor("waiting until the access is granted")) << agent->output().toStdString();
    EXPECT_TRUE(agent->output().contains("/dev/uinput is not writable")) << agent->output().toStdString();
    EXPECT_TRUE(agent->output().contains("71-vexlo-input.rules"));
    EXPECT_FALSE(agent->output().contains("/dev/input/event")) << "the node itself can be read";
    EXPECT_TRUE(agent->isRunning());
}

} // namespace
