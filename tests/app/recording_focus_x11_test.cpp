// A shortcut recording with the application's window on a real X display: the keyboard grab
// takes the focus from the window, which must not end the recording; the window manager
// activating another application must.
#include "app/AppDelegate.h"
#include "engine/VXKeyBoardListener.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// Focus and activation have to be real here: the toolkit runs on the X display, not offscreen.
[[maybe_unused]] const bool kOnX11 = [] {
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

TEST(RecordingFocusTest, OwnGrabKeepsTheRecordingAnotherApplicationEndsIt)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    qputenv("VEXLO_SERVICE_URL", "http://127.0.0.1:9/v1");
    Display *wm = XOpenDisplay(nullptr);
    ASSERT_NE(wm, nullptr);

    QWidget window;
    window.resize(200, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    AppDelegate delegate;
    delegate.install(*qApp);

    VXKeyBoardListener *recorder = VXKeyBoardListener::sharedVXKeyBoardListener();
    std::vector<std::pair<quint64, quint16>> recorded;
    auto record = [&](quint64 flags, quint16 keyCode) {
        recorder->pauseKeyBoardListener();
        recorded.push_back({flags, keyCode});
    };
    recorder->startKeyBoardListenerCallBack(record, {});
    ASSERT_TRUE(recorder->holdsKeyboard());
    // Past the toolkit's grace time for a lost focus.
    ASSERT_TRUE(vxtest::waitUntil([]() { return QGuiApplication::applicationState() != Qt::ApplicationActive; }, 2000))
        << "the grab is expected to take the focus from the window";
    vxtest::spin(100);
    EXPECT_TRUE(recorder->isListening());

    XTestFakeKeyEvent(wm, XKeysymToKeycode(wm, XK_q), True, CurrentTime);
    XTestFakeKeyEvent(wm, XKeysymToKeycode(wm, XK_q), False, CurrentTime);
    XFlush(wm);
    ASSERT_TRUE(vxtest::waitUntil([&]() { return !recorded.empty(); }, 2000));
    EXPECT_EQ(recorded, (std::vector<std::pair<quint64, quint16>>{{0, 12}}));
    EXPECT_FALSE(recorder->holdsKeyboard());

    // Recording again; the window manager (played by the test) makes another window active.
    recorder->startKeyBoardListenerCallBack(record, {});
    ASSERT_TRUE(recorder->holdsKeyboard());
    const Window other = XCreateSimpleWindow(wm, DefaultRootWindow(wm), 0, 0, 10, 10, 0, 0, 0);
    const long active[] = {long(other)};
    XChangeProperty(wm, DefaultRootWindow(wm), XInternAtom(wm, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char *>(active), 1);
    XFlush(wm);
    ASSERT_TRUE(vxtest::waitUntil([&]() { return !recorder->isListening(); }, 2000));
    EXPECT_FALSE(recorder->holdsKeyboard());
    EXPECT_EQ(recorded.size(), 1u);

    XDeleteProperty(wm, DefaultRootWindow(wm), XInternAtom(wm, "_NET_ACTIVE_WINDOW", False));
    XCloseDisplay(wm);
}

} // namespace
