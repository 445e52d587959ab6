// The active application on X11: the test plays the window manager, announcing and setting
// _NET_ACTIVE_WINDOW on the root window of Xvfb.
#include "engine/VXActivateListener.h"
#include "support/TestSupport.h"
#include "util/VXLog.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

// Xlib's macros (None, Bool...) come after every other header.
#include "support/VXTestWindowManager.h"

namespace {

// Each test builds its own listener on the stack, so no active application carries over from one
// test to the next.
class TestActivateListener : public VXActivateListener
{
public:
    TestActivateListener() = default;
};

class ActiveAppTest : public ::testing::Test, public vxtest::TestWindowManager
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
        // A fatal failure or a skip in SetUp keeps the test body from running, so the bodies can
        // rely on an open display.
        ASSERT_TRUE(open());
    }
    void TearDown() override { VXLogSetMask(0); }
};

TEST_F(ActiveAppTest, FollowsTheActiveWindowsApplication)
{
    const QString apps = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    ASSERT_TRUE(QDir().mkpath(apps));
    QFile desktop(apps + "/org.example.Files.desktop");
    ASSERT_TRUE(desktop.open(QIODevice::WriteOnly));
    // The action group repeats the Name key. The log line expected below reads App:Files, so a
    // parser that let New replace Files would fail here.
    desktop.write("[Desktop Entry]\nType=Application\nName=Files\nExec=files\n[Desktop Action new]\nName=New\n");
    desktop.close();

    // Comes before startListener(); the test below leaves it out, and there the listener stays at
    // kAppNameAllKey.
    announce();
    const Window editor = appWindow("gedit", "Gedit");
    const Window editor2 = appWindow("gedit", "Gedit");
    const Window files = appWindow("files", "Org.example.Files", "org.example.Files");

    TestActivateListener listener;
    EXPECT_TRUE(listener.activateBundleID().isNull());
    listener.startListener();
    EXPECT_EQ(listener.activateBundleID(), "kAppNameAllKey");

    // Logging is switched on only after the start, so the captured lines come from window changes
    // alone.
    VXLogSetMask(VXLogActive);
    testing::internal::CaptureStdout();
    activate(editor);
    ASSERT_TRUE(vxtest::waitUntil([&]() { return listener.activateBundleID() == "Gedit"; }, 2000));
    // There is nothing to wait for here, since the ID stays Gedit. The line count checks it
    // instead: three activations, but two lines, because the second Gedit window adds none.
    activate(editor2); // another window of the same application
    activate(files);
    ASSERT_TRUE(vxtest::waitUntil([&]() { return listener.activateBundleID() == "org.example.Files"; }, 2000));
    // Gives a surplus line time to arrive before the capture ends.
    vxtest::spin(50);
    const QStringList lines = QString::fromStdString(testing::internal::GetCapturedStdout()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].endsWith("[Active] App:Gedit BundleID:Gedit")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith("[Active] App:Files BundleID:org.example.Files")) << lines[1].toStdString();
}

TEST_F(ActiveAppTest, WithoutAWindowManagerItStaysAtAllApplicationsAndSaysSoOnce)
{
    TestActivateListener listener;
    VXLogSetMask(VXLogActive);
    testing::internal::CaptureStdout();
    listener.startListener();
    // The second start must not repeat the message: one line is expected in all.
    listener.startListener();
    activate(appWindow("gedit", "Gedit"));
    // No change is expected, so there is no condition to wait on, only a fixed time in which a
    // wrong switch could show up.
    vxtest::spin(100);
    const QStringList lines = QString::fromStdString(testing::internal::GetCapturedStdout()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(listener.activateBundleID(), "kAppNameAllKey");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("[Active] ")) << lines[0].toStdString();
}

} // namespace
