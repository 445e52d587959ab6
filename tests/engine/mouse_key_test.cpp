// The dispatcher against the real mapping store, with recording posters and workspaces
// standing in for the desktop.
#include "model/VXActionKeys.h"
#include "engine/VXMouseKey.h"
#include "fakes/VXRecordingEventPoster.h"
#include "fakes/VXRecordingScreenCapture.h"
#include "fakes/VXRecordingWorkspace.h"
#include "store/VXMouseKeyModel.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"
#include "support/TestSupport.h"
#include "util/VXLog.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test writes a control's entry into the store, feeds values through a VXMouseKey and then
// reads what the recording scopes collected. The recordings build up over a test, so a later step
// either clears them or expects the earlier events as well.
class MouseKeyTest : public ::testing::Test
{
protected:
    void TearDown() override { VXLogSetMask(0); }

    // Edits the all-applications entry of a control, as the settings screens do.
    void set(quint16 usage, const std::function<void(VXMouseKeyModel &)> &edit)
    {
        // A failed ASSERT leaves only this helper. The calling test carries on with the entry
        // unedited, so its later expectations fail too.
        auto entry = VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->getMouseKeyModel(usage);
        ASSERT_NE(entry, nullptr);
        // The edit runs inside a write on the default store, and the dispatcher finds the new
        // values at the next report.
        ASSERT_TRUE(VXStore::defaultStore().write([&]() { edit(*entry); }));
    }
    void setAction(quint16 usage, const QString &action, const QString &up = {}, const QString &down = {})
    {
        set(usage, [&](VXMouseKeyModel &m) {
            // The sub-keys are written even when the caller leaves them out, so a button test also
            // replaces any wheel keys set on the same entry before.
            m.setActionKey(action);
            m.setScrollWheelUpActionKey(up);
            m.setScrollWheelDownActionKey(down);
        });
    }
    // A report through a control object, as the listener hands it over.
    void report(VXMouseKey &key, quint16 usage, qint8 value)
    {
        // dealMouseKeyEvent takes no arguments and works from the control's own type and event, so
        // both must be set before the call.
        key.setType(usage);
        key.setEvent(value);
        key.dealMouseKeyEvent();
    }
    void report(quint16 usage, qint8 value) { report(*control(usage), usage, value); }
    VXMouseKey *control(quint16 usage)
    {
        // Indexing adds an empty slot for a new usage, which is filled below. Later reports get
        // the same object back, so state such as isAppNaving lasts from one report to the next.
        auto &k = controls[usage];
        if (!k)
            k = std::make_unique<VXMouseKey>();
        return k.get();
    }
    // System key codes of the media key presses posted so far.
    std::vector<int> systemKeys()
    {
        std::vector<int> out;
        for (const VXRecordedEvent &e : posts.poster().events)
            if (e.kind == VXRecordedEvent::SystemDefined && (e.data1 & 0xFF00) == 0xA00)
                out.push_back(int(e.data1 >> 16));
        return out;
    }
    // (key code, flags) of the key presses posted so far.
    std::vector<std::pair<int, quint64>> keyPresses()
    {
        std::vector<std::pair<int, quint64>> out;
        for (const VXRecordedEvent &e : posts.poster().events)
            if (e.kind == VXRecordedEvent::Key && e.down)
                out.push_back({e.keyCode, e.flags});
        return out;
    }

    // Members are destroyed in reverse order, so the controls declared last go first, while the
    // recording doubles are still in place.
    VXRecordingEventPosterScope posts;
    VXRecordingWorkspaceScope workspace;
    VXRecordingScreenCaptureScope screen;
    std::map<quint16, std::unique_ptr<VXMouseKey>> controls;
};

TEST_F(MouseKeyTest, ButtonsActOnRelease)
{
    setAction(VXUsageMiddle, kActionShowDesktop);
    report(VXUsageMiddle, 1);
    EXPECT_TRUE(workspace.workspace().launches.isEmpty());
    // The value 0 is the release. The press before it must leave the list empty, so the single
    // launch can only come from here.
    report(VXUsageMiddle, 0);
    EXPECT_EQ(workspace.workspace().launches.size(), 1);

    setAction(VXUsageSideUp, kActionOpenFolder);
    set(VXUsageSideUp, [](VXMouseKeyModel &m) { m.setOpenFolderPath("/home/me/Music"); });
    report(VXUsageSideUp, 1);
    report(VXUsageSideUp, 0);
    EXPECT_EQ(workspace.workspace().openedFiles, QStringList({"/home/me/Music"}));

    setAction(VXUsageSideDown, kActionBack);
    // A release alone is enough to act, with no press before it. The two earlier actions post no
    // keys, so the list below holds just these two.
    report(VXUsageSideDown, 0);
    setAction(VXUsageSideDown, kActionForward);
    report(VXUsageSideDown, 0);
    EXPECT_EQ(keyPresses(), (std::vector<std::pair<int, quint64>>{{33, 0x100000}, {30, 0x100000}}));
}

TEST_F(MouseKeyTest, WheelDirectionRule)
{
    // The marker for "none" is -1 because 0 is a real result: sound up posts system key 0.
    struct Case {
        quint16 usage;
        const char *action, *up, *down;
        qint8 value;
        int systemKey; // -1: none posted
        int keyCode;   // -1: none posted
    };
    const Case cases[] = {
        {56, kActionSoundKey, kActionSoundUp, kActionSoundDown, 1, 0, -1},
        {56, kActionSoundKey, kActionSoundUp, kActionSoundDown, -1, 1, -1},
        {56, kActionSoundKey, kActionSoundUp, kActionSoundDown, 2, 1, -1}, // only exactly 1 is up
        {568, kActionBrightenssKey, kActionBrightenssUp, kActionBrightenssDown, 1, 2, -1},
        {568, kActionBrightenssKey, kActionBrightenssUp, kActionBrightenssDown, -3, 3, -1},
        {568, kActionDesktopKey, kActionNextSpaceKey, kActionPreviousSpaceKey, 1, -1, 124},
        {568, kActionDesktopKey, kActionNextSpaceKey, kActionPreviousSpaceKey, -1, -1, 123},
        {56, kActionSoundKey, kActionNoneKey, kActionNoneKey, 1, -1, -1},
        {56, kActionNoneKey, kActionNoneKey, kActionNoneKey, 1, -1, -1},
        // A button holding a wheel key performs the down sub-key on release.
        {3, kActionSoundKey, kActionSoundUp, kActionSoundDown, 0, 1, -1},
    };
    // With every log category on, the empty capture below shows that no row logs anything,
    // including the rows that perform nothing.
    VXLogSetMask(~0ull);
    for (const Case &c : cases) {
        posts.poster().events.clear();
        setAction(c.usage, c.action, c.up, c.down);
        // Capturing begins after setAction, so output from the store write is not counted.
        testing::internal::CaptureStdout();
        report(c.usage, c.value);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.action << " " << int(c.value);
        EXPECT_EQ(systemKeys(), c.systemKey < 0 ? std::vector<int>{} : std::vector<int>{c.systemKey})
            << c.action << " " << int(c.value);
        const auto keys = keyPresses();
        // This must be fatal, because keys[0] is read below and does not exist if nothing was
        // posted.
        ASSERT_EQ(keys.size(), c.keyCode < 0 ? 0u : 1u) << c.action << " " << int(c.value);
        if (c.keyCode >= 0) {
            EXPECT_EQ(keys[0].first, c.keyCode);
            EXPECT_EQ(keys[0].second, 0xA40000u);
        }
    }
}

TEST_F(MouseKeyTest, EntryParametersReachThePerformers)
{
    set(VXUsageSideUp, [](VXMouseKeyModel &m) {
        m.setActionKey(kActionKeyBoardCombination);
        // 65536 + 12 is 65548, whose low 16 bits are 12.
        m.combination()->setKeyCode(65536 + 12); // cut to 16 bits: Q
        m.combination()->setFlags(0x100000);
    });
    report(VXUsageSideUp, 0);
    EXPECT_EQ(keyPresses(), (std::vector<std::pair<int, quint64>>{{12, 0x100000}}));

    posts.poster().events.clear();
    set(VXUsageSideUp, [](VXMouseKeyModel &m) {
        // The low 16 bits of 65536 are 0, so key and flags are both zero by the time they are
        // replayed.
        m.combination()->setKeyCode(65536);
        m.combination()->setFlags(0);
    });
    report(VXUsageSideUp, 0);
    EXPECT_TRUE(posts.poster().events.isEmpty()) << "key 0 without flags is not replayed";

    set(VXUsageSideDown, [](VXMouseKeyModel &m) {
        m.setActionKey(kActionScreenCapture);
        m.screenShot()->setShotMode(kScreenCaptureWindowKey);
        m.screenShot()->setSaveMode(kScreenCaptureSaveShearPlateKey);
    });
    report(VXUsageSideDown, 0);
    // Fatal, since the next lines index the first request.
    ASSERT_EQ(screen.capture().requests.size(), 1);
    EXPECT_EQ(screen.capture().requests[0].area, VXScreenCaptureArea::Window);
    EXPECT_TRUE(screen.capture().requests[0].toClipboard());

    set(VXUsageMiddle, [](VXMouseKeyModel &m) {
        m.setActionKey(kActionMouseChick);
        m.setChickActionKey(kMouseChickRightKey);
    });
    report(VXUsageMiddle, 0);
    ASSERT_FALSE(posts.poster().events.isEmpty());
    EXPECT_EQ(posts.poster().events.last().kind, VXRecordedEvent::Mouse);
    EXPECT_EQ(posts.poster().events.last().button, VXPointerButton::Right);

    set(VXUsageMiddle, [](VXMouseKeyModel &m) {
        m.setActionKey(kActionOpenURL);
        m.setOpenUrlAdd("https://vexlo.example/help");
    });
    report(VXUsageMiddle, 0);
    // The entry still holds the click setting from the step above, but the action key now names
    // the URL, so that is what gets performed.
    ASSERT_EQ(workspace.workspace().openedUrls.size(), 1);
    EXPECT_EQ(workspace.workspace().openedUrls[0], QUrl("https://vexlo.example/help"));
}

TEST_F(MouseKeyTest, UnsetAndUnknownKeys)
{
    VXLogSetMask(VXLogDebug);
    setAction(VXUsageMiddle, "");
    testing::internal::CaptureStdout();
    report(VXUsageMiddle, 1);
    report(VXUsageMiddle, 0);
    report(6, 0); // a usage without a control entry
    std::string out = testing::internal::GetCapturedStdout();
    size_t lines = 0;
    // The search resumes one character past each match, so every message is counted once.
    for (size_t at = out.find("[Debug] 按键未设置"); at != std::string::npos; at = out.find("[Debug] 按键未设置", at + 1))
        ++lines;
    // Three reports went in but two lines are expected, one for each release, as a press does not
    // act.
    EXPECT_EQ(lines, 2u) << out;

    // These keys are set but have nothing to perform on a button. They stay silent even with debug
    // logging on, unlike an unset key. The next-space key works as a wheel's sub-key, not as an
    // action of its own.
    for (const char *key : {kActionNoneKey, kActionNotificationKey, kActionNextSpaceKey, "unknown"}) {
        setAction(VXUsageMiddle, key);
        testing::internal::CaptureStdout();
        report(VXUsageMiddle, 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << key;
    }
    // Nothing was cleared since the start, so this covers the unset keys too.
    EXPECT_TRUE(posts.poster().events.isEmpty());
    EXPECT_TRUE(workspace.workspace().launches.isEmpty());
}

TEST_F(MouseKeyTest, AppSwitchingEndsOneQuietTimeAfterTheLastReport)
{
    // The quiet time is static and shared by all controls, so it is saved here and put back at the
    // end for later tests.
    const double quiet = VXMouseKey::appNavQuietTime();
    EXPECT_DOUBLE_EQ(quiet, 0.7);
    // A shorter quiet time keeps the test quick; the rule is the same.
    VXMouseKey::setAppNavQuietTime(0.15);
    setAction(56, kActionAppNavKey, kActionNoneKey, kActionNoneKey);
    setAction(568, kActionAppNavKey, kActionNoneKey, kActionNoneKey);
    const std::pair<int, quint64> begin{48, 0x100000}, end{13, 0x100};

    VXMouseKey *wheel = control(56);
    report(56, 1);
    EXPECT_TRUE(wheel->isAppNaving());
    // Three waits of 60 ms add up to 180 ms, longer than the 150 ms quiet time, yet each gap is
    // shorter. The switching is still open afterwards only if every report restarts the wait.
    vxtest::spin(60);
    report(56, -1); // direction plays no part
    vxtest::spin(60);
    report(56, 1);
    vxtest::spin(60);
    EXPECT_EQ(keyPresses(), (std::vector<std::pair<int, quint64>>{begin})) << "the end keeps being pushed back";
    ASSERT_TRUE(vxtest::waitUntil([&]() { return !wheel->isAppNaving(); }, 1000));
    EXPECT_EQ(keyPresses(), (std::vector<std::pair<int, quint64>>{begin, end}));
    // 250 ms outlasts another full quiet time, so an end left over from one of the earlier reports
    // would show up here.
    vxtest::spin(250);
    EXPECT_EQ(keyPresses().size(), 2u) << "the end runs once";

    // A new burst begins again; the other wheel has a state of its own.
    report(56, 1);
    report(568, 1);
    EXPECT_EQ(keyPresses(), (std::vector<std::pair<int, quint64>>{begin, end, begin, begin}));
    ASSERT_TRUE(vxtest::waitUntil([&]() { return !wheel->isAppNaving() && !control(568)->isAppNaving(); }, 1000));
    // Four presses so far plus one end for each wheel make six.
    EXPECT_EQ(keyPresses().size(), 6u);
    VXMouseKey::setAppNavQuietTime(quiet);
}

} // namespace
