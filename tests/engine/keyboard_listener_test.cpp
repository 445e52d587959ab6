// The shortcut recorder with a fake key capture, and with the application's own key events on
// the offscreen platform.
#include "engine/VXKeyBoardCombination.h"
#include "engine/VXKeyBoardListener.h"
#include "fakes/VXFakeEngineDevices.h"
#include "fakes/VXFakeInputAccess.h"
#include "platform/VXInputAccess.h"
#include "platform/linux/VXAppKeyCapture.h"
#include "support/TestSupport.h"
#include "util/VXLog.h"

#include <QKeyEvent>
#include <QShortcut>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

namespace {

class TestKeyBoardListener : public VXKeyBoardListener
{
public:
    TestKeyBoardListener() = default;
};

// One call of the recording callback; comparing whole lists of these catches an extra record as
// well as a wrong one.
struct Recorded {
    quint64 flags;
    quint16 keyCode;
    bool operator==(const Recorded &o) const { return flags == o.flags && keyCode == o.keyCode; }
};

// Runs the listener on a fake capture and a fake permission answer. Members are destroyed in
// reverse order, so both fakes are withdrawn before the listener goes.
class KeyBoardListenerTest : public ::testing::Test
{
protected:
    // The mask outlives a test and a failed ASSERT leaves the body early, so the reset belongs
    // here.
    void TearDown() override { VXLogSetMask(0); }
    // The settings screen's way: record one press, then pause.
    void startRecording()
    {
        listener.startKeyBoardListenerCallBack(
            [this](quint64 flags, quint16 keyCode) {
                // Pausing inside the callback is what limits the recording to one press.
                listener.pauseKeyBoardListener();
                recorded.push_back({flags, keyCode});
            },
            [this]() { ++failures; });
    }

    TestKeyBoardListener listener;
    std::vector<Recorded> recorded;
    int failures = 0;
    bool trusted = true;
    VXScopedBackend<VXKeyCapture> keys{VXFakeKeyCapture::factory()};
    // The lambda reads trusted when it is asked, so a test can change the answer midway.
    VXScopedBackend<VXInputAccess> access{VXFakeInputAccess::answering([this](bool) { return trusted; })};
};

TEST_F(KeyBoardListenerTest, RecordsOnePressAndSwallowsIt)
{
    startRecording();
    ASSERT_TRUE(listener.isListening());
    ASSERT_EQ(VXFakeKeyCapture::live.size(), 1);
    EXPECT_TRUE(VXFakeKeyCapture::live[0]->swallowing);

    // Modifiers alone are swallowed but not recorded.
    EXPECT_TRUE(VXFakeKeyCapture::press(KEY_LEFTMETA, 0x100000));
    EXPECT_TRUE(VXFakeKeyCapture::press(KEY_LEFTSHIFT, 0x120000));
    EXPECT_TRUE(recorded.empty());
    EXPECT_TRUE(listener.isListening());

    // The callback has already paused the listener when this returns, yet the answer is still
    // true: the pause takes effect from the next press on.
    EXPECT_TRUE(VXFakeKeyCapture::press(KEY_A, 0x120000)) << "the recorded press is swallowed";
    // KEY_A goes in as an evdev code and is recorded as key code 0, the numbering the display
    // texts use.
    ASSERT_EQ(recorded, (std::vector<Recorded>{{0x120000, 0}}));
    EXPECT_EQ(VXKeyBoardCombination::combinationWithFlags(recorded[0].flags, recorded[0].keyCode), "SHIFT+SUPER+A");
    EXPECT_FALSE(listener.isListening());
    EXPECT_FALSE(VXFakeKeyCapture::live[0]->swallowing);

    // After the pause presses pass and are only logged.
    VXLogSetMask(VXLogKeyBoardListener);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(VXFakeKeyCapture::press(KEY_B, 0));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[KeyBoardListener] isListening 0 needForbidden : 0 flags : 0 keyCode : 11"), std::string::npos)
        << out;
    EXPECT_EQ(recorded.size(), 1u);
}

TEST_F(KeyBoardListenerTest, ArrowsCarryTheirImplicitFlags)
{
    startRecording();
    // Only CONTROL, 0x40000, is passed in; for an arrow the record gains 0x800000 and 0x200000,
    // giving 0xA40000, and the display text leaves both out again.
    VXFakeKeyCapture::press(KEY_RIGHT, 0x40000);
    ASSERT_EQ(recorded, (std::vector<Recorded>{{0xA40000, 124}}));
    EXPECT_EQ(VXKeyBoardCombination::combinationWithFlags(0xA40000, 124), "CONTROL+RIGHT");
}

TEST_F(KeyBoardListenerTest, SecondStartReusesTheCaptureAndRecordsOnce)
{
    startRecording();
    startRecording();
    // One capture serves both starts, and the single press below gives one record, so the two
    // starts do not both report it.
    EXPECT_EQ(VXFakeKeyCapture::created, 1);
    VXFakeKeyCapture::press(KEY_Q, 0x40000);
    EXPECT_EQ(recorded, (std::vector<Recorded>{{0x40000, 12}}));
}

TEST_F(KeyBoardListenerTest, UntrustedOrNoCapture)
{
    trusted = false;
    VXLogSetMask(VXLogDebug);
    testing::internal::CaptureStdout();
    startRecording();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[Debug] 应用没有授权"), std::string::npos) << out;
    EXPECT_FALSE(listener.isListening());
    // Permission is checked before a capture is made: without it none is created, and the failure
    // callback is not called.
    EXPECT_EQ(VXFakeKeyCapture::created, 0);
    EXPECT_EQ(failures, 0);

    trusted = true;
    // Replaces the fixture's capture backend for the rest of the test. A refused capture does
    // reach the failure callback, unlike missing permission.
    VXScopedBackend<VXKeyCapture> refused{VXFakeKeyCapture::factory(/*refuse=*/true)};
    startRecording();
    EXPECT_FALSE(listener.isListening());
    EXPECT_EQ(failures, 1);
}

// The application's own key events (the capture of sessions without an X11 keyboard grab).
TEST(AppKeyCaptureTest, SwallowsPressesAndShortcutsWhileListening)
{
    QWidget window;
    int widgetPresses = 0;
    int shortcuts = 0;
    struct Sink : QObject {
        int *count;
        bool eventFilter(QObject *, QEvent *e) override
        {
            // Only the keys themselves; the test presses the modifiers before them.
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() < Qt::Key_Shift)
                ++*count;
            // Returning false lets the event go on to the window, so counting does not change what
            // is observed.
            return false;
        }
    } sink;
    sink.count = &widgetPresses;
    window.installEventFilter(&sink);
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), &window);
    QObject::connect(shortcut, &QShortcut::activated, [&]() { ++shortcuts; });
    window.show();
    window.activateWindow();
    // The shortcut belongs to this window and fires only while the window is active, so the key
    // clicks must wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    std::vector<Recorded> recorded;
    VXScopedBackend<VXInputAccess> access{VXFakeInputAccess::granted()};
    VXScopedBackend<VXKeyCapture> keys([](VXKeyCapture::Callback c) -> std::unique_ptr<VXKeyCapture> {
        return std::make_unique<VXAppKeyCapture>(std::move(c));
    });
    TestKeyBoardListener listener;
    listener.startKeyBoardListenerCallBack(
        [&](quint64 flags, quint16 keyCode) {
            listener.pauseKeyBoardListener();
            recorded.push_back({flags, keyCode});
        },
        {});
    ASSERT_TRUE(listener.isListening());

    QTest::keyClick(window.windowHandle(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    // CONTROL, 0x40000, and SHIFT, 0x20000, add up to 0x60000.
    EXPECT_EQ(recorded, (std::vector<Recorded>{{0x60000, 0}}));
    EXPECT_EQ(widgetPresses, 0);
    EXPECT_EQ(shortcuts, 0);

    // Paused: the application gets its keys (and shortcuts) again.
    QTest::keyClick(window.windowHandle(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shortcuts, 1);
    QTest::keyClick(window.windowHandle(), Qt::Key_B);
    // Only B is counted: the A before it was consumed by the shortcut and did not arrive as a key
    // press.
    EXPECT_EQ(widgetPresses, 1);
    EXPECT_EQ(recorded.size(), 1u);
}

} // namespace
