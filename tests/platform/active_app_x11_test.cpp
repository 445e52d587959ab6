// The active application on X11: the test plays the window manager, announcing and setting
// _NET_ACTIVE_WINDOW on the root window of Xvfb.
#include "engine/VXActivateListener.h"
#include "support/TestSupport.h"
#include "util/VXLog.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

class TestActivateListener : public VXActivateListener
{
public:
    TestActivateListener() = default;
};

class ActiveAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
        wm = XOpenDisplay(nullptr);
        ASSERT_NE(wm, nullptr);
        root = DefaultRootWindow(wm);
        XDeleteProperty(wm, root, atom("_NET_SUPPORTED"));
        XDeleteProperty(wm, root, atom("_NET_ACTIVE_WINDOW"));
        XSync(wm, False);
    }
    void TearDown() override
    {
        VXLogSetMask(0);
        if (!wm)
            return;
        XDeleteProperty(wm, root, atom("_NET_SUPPORTED"));
        XDeleteProperty(wm, root, atom("_NET_ACTIVE_WINDOW"));
        XCloseDisplay(wm);
    }
    Atom atom(const char *name) { return XInternAtom(wm, name, False); }
    void announce()
    {
        const long supported[] = {long(atom("_NET_ACTIVE_WINDOW"))};
        XChangeProperty(wm, root, atom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(supported), 1);
        XSync(wm, False);
    }
    Window appWindow(const char *resName, const char *resClass, const char *gtkId = nullptr)
    {
        const Window w = XCreateSimpleWindow(wm, root, 0, 0, 10, 10, 0, 0, 0);
        XClassHint hint{const_cast<char *>(resName), const_cast<char *>(resClass)};
        XSetClassHint(wm, w, &hint);
        if (gtkId)
            XChangeProperty(wm, w, atom("_GTK_APPLICATION_ID"), atom("UTF8_STRING"), 8, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(gtkId), int(strlen(gtkId)));
        XSync(wm, False);
        return w;
    }
    void activate(Window w)
    {
        const long value[] = {long(w)};
        XChangeProperty(wm, root, atom("_NET_ACTIVE_WINDOW"), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(value), 1);
        XSync(wm, False);
    }

    Display *wm = nullptr;
    Window root = 0;
};

TEST_F(ActiveAppTest, FollowsTheActiveWindowsApplication)
{
    const QString apps = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    ASSERT_TRUE(QDir().mkpath(apps));
    QFile desktop(apps + "/org.example.Files.desktop");
    ASSERT_TRUE(desktop.open(QIODevice::WriteOnly));
    desktop.write("[Desktop Entry]\nType=Application\nName=Files\nExec=files\n[Desktop Action new]\nName=New\n");
    desktop.close();

    announce();
    const Window editor = appWindow("gedit", "Gedit");
    const Window editor2 = appWindow("gedit", "Gedit");
    const Window files = appWindow("files", "Org.example.Files", "org.example.Files");

    TestActivateListener listener;
    EXPECT_TRUE(listener.activateBundleID().isNull());
    listener.startListener();
    EXPECT_EQ(listener.activateBundleID(), "kAppNameAllKey");

    VXLogSetMask(VXLogActive);
    testing::internal::CaptureStdout();
    activate(editor);
    ASSERT_TRUE(vxtest::waitUntil([&]() { return listener.activateBundleID() == "Gedit"; }, 2000));
    activate(editor2); // another window of the same application
    activate(files);
    ASSERT_TRUE(vxtest::waitUntil([&]() { return listener.activateBundleID() == "org.example.Files"; }, 2000));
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
    listener.startListener();
    activate(appWindow("gedit", "Gedit"));
    vxtest::spin(100);
    const QStringList lines = QString::fromStdString(testing::internal::GetCapturedStdout()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(listener.activateBundleID(), "kAppNameAllKey");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("[Active] ")) << lines[0].toStdString();
}

} // namespace
