// The shortcut recorder on X11: the keyboard grab keeps the recorded press from the focused
// application (a second client's window under Xvfb), pressed with XTest.
#include "engine/VXKeyBoardListener.h"
#include "platform/linux/VXX11KeyCapture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

class TestKeyBoardListener : public VXKeyBoardListener
{
public:
    TestKeyBoardListener() = default;
};

// Plays the focused application: it owns a second X connection with its own window, so a key press
// kept from that window can be told apart from one that was delivered.
class KeyboardGrabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping here leaves app null. TearDown still runs after a skip, hence its check.
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
        app = XOpenDisplay(nullptr);
        ASSERT_NE(app, nullptr);
        XSetWindowAttributes a{};
        // Keeps a window manager from intercepting the map request, so the window appears with or
        // without one running.
        a.override_redirect = True;
        a.event_mask = KeyPressMask | StructureNotifyMask;
        window = XCreateWindow(app, DefaultRootWindow(app), 0, 0, 200, 200, 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWOverrideRedirect | CWEventMask, &a);
        XMapRaised(app, window);
        XEvent e;
        // Blocks until the server reports the window as mapped. Setting the focus earlier would be
        // an error, because X11 accepts only a viewable window.
        XWindowEvent(app, window, StructureNotifyMask, &e);
        XSetInputFocus(app, window, RevertToParent, CurrentTime);
        XSync(app, False);
    }
    void TearDown() override
    {
        if (app)
            XCloseDisplay(app);
    }
    void key(KeySym sym, bool down)
    {
        XTestFakeKeyEvent(app, XKeysymToKeycode(app, sym), down, CurrentTime);
        XFlush(app);
        // The listener shares this thread, so the event loop has to run for it to receive the key.
        vxtest::spin(40);
    }
    // Keysyms of the presses the window received since the last call.
    std::vector<KeySym> windowPresses()
    {
        std::vector<KeySym> out;
        // The round trip brings presses still on their way into the local queue, so an empty
        // result really means that none was delivered.
        XSync(app, False);
        XEvent e;
        while (XCheckWindowEvent(app, window, KeyPressMask, &e))
            out.push_back(XLookupKeysym(&e.xkey, 0));
        return out;
    }

    Display *app = nullptr;
    Window window = 0;
};

TEST_F(KeyboardGrabTest, RecordedPressNeverReachesTheFocusedApplication)
{
    TestKeyBoardListener listener;
    std::vector<std::pair<quint64, quint16>> recorded;
    auto record = [&](quint64 flags, quint16 keyCode) {
        // Pausing from inside the callback ends the recording after one key, and this is what
        // gives the grab back.
        listener.pauseKeyBoardListener();
        recorded.push_back({flags, keyCode});
    };
    int failures = 0;
    listener.startKeyBoardListenerCallBack(record, [&]() { ++failures; });
    ASSERT_TRUE(listener.isListening());
    ASSERT_EQ(failures, 0);
    auto *capture = dynamic_cast<VXX11KeyCapture *>(listener.runLoopSource());
    ASSERT_NE(capture, nullptr);
    EXPECT_TRUE(capture->isGrabbing());

    key(XK_Control_L, true);
    key(XK_Right, true);
    key(XK_Right, false);
    key(XK_Control_L, false);
    ASSERT_TRUE(vxtest::waitUntil([&]() { return !recorded.empty(); }, 2000));
    // Control's 0x40000 plus the arrow key's own 0xA00000 gives 0xA40000. One entry is expected,
    // as neither the press of Control alone nor the releases are recorded.
    EXPECT_EQ(recorded, (std::vector<std::pair<quint64, quint16>>{{0xA40000, 124}}));
    EXPECT_TRUE(windowPresses().empty());
    EXPECT_FALSE(capture->isGrabbing()) << "recording one key gives the keyboard back";

    // Paused: presses reach the application.
    key(XK_b, true);
    key(XK_b, false);
    // Also proves that the window does receive keys, without which the empty results in this test
    // would mean nothing.
    EXPECT_EQ(windowPresses(), (std::vector<KeySym>{XK_b}));

    // A second recording: Control-Shift-A.
    listener.startKeyBoardListenerCallBack(record, {});
    // Starting again after the pause must grab the keyboard anew, or the window would see these
    // presses.
    key(XK_Control_L, true);
    key(XK_Shift_L, true);
    key(XK_a, true);
    key(XK_a, false);
    key(XK_Shift_L, false);
    key(XK_Control_L, false);
    ASSERT_TRUE(vxtest::waitUntil([&]() { return recorded.size() == 2; }, 2000));
    // 0x40000 for Control and 0x20000 for Shift make 0x60000. Key code 0 is the letter A, not a
    // missing key.
    EXPECT_EQ(recorded[1], (std::pair<quint64, quint16>{0x60000, 0}));
    EXPECT_TRUE(windowPresses().empty());
}

} // namespace
