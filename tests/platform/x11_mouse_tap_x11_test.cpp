// The X11 event tap (passive grab of the side buttons) under Xvfb, pressed with XTest, with a
// second client's window under the pointer standing in for the application the user sees.
#include "engine/VXMouseKey.h"
#include "engine/VXMouseListener.h"
#include "fakes/VXFakeEngineDevices.h"
#include "platform/linux/VXX11MouseTap.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

class TestListener : public VXMouseListener
{
public:
    TestListener() = default;
};

class X11MouseTapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
        app = XOpenDisplay(nullptr);
        ASSERT_NE(app, nullptr);
        const int screen = DefaultScreen(app);
        XSetWindowAttributes a{};
        a.override_redirect = True;
        a.event_mask = ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
        window = XCreateWindow(app, RootWindow(app, screen), 0, 0, DisplayWidth(app, screen),
                               DisplayHeight(app, screen), 0, CopyFromParent, InputOutput, CopyFromParent,
                               CWOverrideRedirect | CWEventMask, &a);
        XMapRaised(app, window);
        XSync(app, False);
        XEvent e;
        XWindowEvent(app, window, StructureNotifyMask, &e);
        XWarpPointer(app, None, window, 0, 0, 0, 0, 100, 100);
        XSync(app, False);
    }
    void TearDown() override
    {
        if (app)
            XCloseDisplay(app);
    }

    void click(unsigned button)
    {
        XTestFakeButtonEvent(app, button, True, CurrentTime);
        XFlush(app);
        vxtest::spin(60);
        XTestFakeButtonEvent(app, button, False, CurrentTime);
        XFlush(app);
        vxtest::spin(60);
        XSync(app, False);
    }
    // Button events the window received since the last call, as (+button) presses and
    // (-button) releases.
    std::vector<int> windowEvents()
    {
        std::vector<int> out;
        XSync(app, False);
        XEvent e;
        while (XCheckWindowEvent(app, window, ButtonPressMask | ButtonReleaseMask, &e))
            out.push_back(e.type == ButtonPress ? int(e.xbutton.button) : -int(e.xbutton.button));
        return out;
    }

    Display *app = nullptr;
    Window window = 0;
};

TEST_F(X11MouseTapTest, DropsWhatTheCallbackDropsAndReplaysTheRest)
{
    bool drop = true;
    std::vector<std::pair<quint32, qint64>> seen;
    auto tap = VXX11MouseTap::create([&](const VXMouseTapEvent &e) {
        seen.push_back({e.type, e.buttonNumber});
        return drop;
    });
    ASSERT_NE(tap, nullptr);

    click(9);
    EXPECT_TRUE(windowEvents().empty()) << "a dropped press takes its release with it";
    EXPECT_EQ(seen, (std::vector<std::pair<quint32, qint64>>{{VXOtherMouseDown, 4}, {VXOtherMouseUp, 4}}));

    seen.clear();
    drop = false;
    click(8);
    EXPECT_EQ(windowEvents(), (std::vector<int>{8, -8})) << "a passed press reaches the window unchanged";
    EXPECT_EQ(seen, (std::vector<std::pair<quint32, qint64>>{{VXOtherMouseDown, 3}}));

    // Other buttons are not grabbed at all.
    seen.clear();
    drop = true;
    click(2);
    EXPECT_EQ(windowEvents(), (std::vector<int>{2, -2}));
    EXPECT_TRUE(seen.empty());

    // Removing the tap lets everything through again.
    tap.reset();
    click(9);
    EXPECT_EQ(windowEvents(), (std::vector<int>{9, -9}));
    EXPECT_TRUE(seen.empty());
}

TEST_F(X11MouseTapTest, ListenerSuppressesTheSideButtonsItSawReportsOf)
{
    VXScopedBackend<VXHIDManager> hid{VXFakeHIDManager::factory()};
    TestListener listener;
    int dispatched = 0;
    listener.setDispatch([&](VXMouseKey &) { ++dispatched; });
    listener.startMouseListenerWithEvent(true);
    ASSERT_TRUE(VXFakeHIDManager::last->arrive("usb", VXFakeHIDManager::mouse(VX_VENDOR_ID, 8212, "USB")));
    ASSERT_NE(listener.runLoopSource(), nullptr) << "the X11 tap is installed on arrival";

    // The mouse reports the upper side button, then the X server sees it.
    VXFakeHIDManager::last->value(9, 5, 1);
    VXFakeHIDManager::last->value(9, 5, 0);
    click(9);
    EXPECT_TRUE(windowEvents().empty());
    EXPECT_TRUE(listener.shieldDic().empty());
    EXPECT_EQ(dispatched, 2);

    // The middle button is dispatched and still reaches the window.
    VXFakeHIDManager::last->value(9, 3, 1);
    VXFakeHIDManager::last->value(9, 3, 0);
    click(2);
    EXPECT_EQ(windowEvents(), (std::vector<int>{2, -2}));
    EXPECT_EQ(dispatched, 4);

    // No report, no suppression.
    click(8);
    EXPECT_EQ(windowEvents(), (std::vector<int>{8, -8}));
}

} // namespace
