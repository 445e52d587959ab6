/*
 * Calls the keyboard, system-key and mouse performers and compares the synthesized events they
 * post, field by field and in order. A recording poster collects the events, and a new scope for
 * each table row keeps the rows apart. Keyboard and media keys must come as a down followed by an
 * up, and mouse clicks as pairs carrying click states. Input that cannot be posted, or a poster
 * that is not there, must leave the list empty and produce a single log line, which is read from
 * captured standard output while the log mask is open.
 */
#include "actions/VXAction.h"
#include "actions/VXActions.h"
#include "model/VXActionKeys.h"
#include "fakes/VXRecordingEventPoster.h"
#include "util/VXLog.h"

#include <gtest/gtest.h>

namespace {

using Kind = VXRecordedEvent::Kind;

// One fixed shortcut: the performer under test with the key code and flags that both of its events
// must carry.
struct KeyCase {
    const char *name;
    VXPerformer performer;
    quint16 keyCode;
    quint64 flags;
};

TEST(KeyBoardActions, FixedShortcutsPostTheirKeyDownAndUp)
{
    VXKeyBoardActions group;
    const KeyCase cases[] = {
        {"back", group.back(), 33, 0x100000},
        {"forward", group.forward(), 30, 0x100000},
        {"previousSpace", group.previousSpace(), 123, 0xA40000},
        {"nextSpace", group.nextSpace(), 124, 0xA40000},
        {"appNavBegin", group.appNavBegin(), 48, 0x100000},
        {"appNavEnd", group.appNavEnd(), 13, 0x100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        VXRecordingEventPosterScope scope;
        // The values passed match none of the rows, so a performer that used its arguments would
        // fail the code or flag comparison.
        c.performer(quint16(5), quint64(0x20000)); // arguments are ignored
        const auto &events = scope.poster().events;
        ASSERT_EQ(events.size(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(events[i].kind, Kind::Key);
            EXPECT_EQ(events[i].keyCode, c.keyCode);
            EXPECT_EQ(events[i].flags, c.flags);
            // Index 0 is the press and index 1 the release; the reverse order would leave the key
            // held.
            EXPECT_EQ(events[i].down, i == 0);
        }
    }
}

// Key code 0 is a real key, so a shortcut counts as empty only when code and flags are both 0.
// Thus (0, 0x100000) and (36, 0) are replayed, while (0, 0) is not.
TEST(KeyBoardActions, RecordedShortcutIsReplayedWithItsFlags)
{
    VXRecordingEventPosterScope scope;
    const VXActionEntry combination = VXAction::getKeyBoardAction(kActionKeyBoardCombination);
    combination(quint16(0), quint64(0x100000)); // Command-A
    combination(quint16(0), quint64(0));        // empty shortcut: nothing
    combination(quint16(124), quint64(0xA40000 | 0x20000 | 0x8));
    combination(quint16(36), quint64(0));       // a key without modifiers is replayed
    const auto &events = scope.poster().events;
    // Three of the four calls post two events each, so the presses are at 0, 2 and 4.
    ASSERT_EQ(events.size(), 6);
    EXPECT_EQ(events[0].keyCode, 0);
    EXPECT_EQ(events[0].flags, 0x100000u);
    EXPECT_TRUE(events[0].down);
    EXPECT_FALSE(events[1].down);
    // 0xA40000 | 0x20000 | 0x8 is 0xA60008; masking the flags down to the known modifiers would
    // lose the final 8.
    EXPECT_EQ(events[2].flags, 0xA60008u); // device bits kept as recorded
    EXPECT_EQ(events[4].keyCode, 36);
    EXPECT_EQ(events[4].flags, 0u);
}

TEST(SystemActions, MediaKeysPostSystemDefinedDownAndUp)
{
    // The key code sits above the low 16 bits, which hold 0x0A00 for down and 0x0B00 for up. Code
    // 23 is 0x17, giving 0x170A00 and 0x170B00.
    const struct {
        quint16 code;
        qint64 down;
        qint64 up;
    } cases[] = {{0, 0x0A00, 0x0B00}, {7, 0x70A00, 0x70B00}, {16, 0x100A00, 0x100B00}, {23, 0x170A00, 0x170B00}};
    for (const auto &c : cases) {
        VXRecordingEventPosterScope scope;
        // One lookup key serves every row: the argument decides which media key is posted, not the
        // name the performer was fetched by.
        VXAction::getSystemAction(kActionSoundUp)(c.code);
        const auto &events = scope.poster().events;
        ASSERT_EQ(events.size(), 2) << c.code;
        EXPECT_EQ(events[0].kind, Kind::SystemDefined);
        EXPECT_EQ(events[0].subtype, 8);
        EXPECT_EQ(events[0].data1, c.down);
        EXPECT_EQ(events[1].data1, c.up);
        EXPECT_EQ(events[0].data2, -1);
        EXPECT_EQ(events[1].data2, -1);
    }
}

TEST(SystemActions, DispatcherStyleCallWithTheVocabularyCode)
{
    VXRecordingEventPosterScope scope;
    // The vocabulary hands out an int; the performer reads it as the 16-bit code.
    VXAction::getSystemAction(kActionIlluminationToggle)(VXSystemKeyCode(kActionIlluminationToggle));
    ASSERT_EQ(scope.poster().events.size(), 2);
    // Shifting 0x170A00 right by 16 gives 0x17, so the int arrived as code 23 without being
    // dropped for its type.
    EXPECT_EQ(scope.poster().events[0].data1, 0x170A00);
}

TEST(SystemActions, CodesOutsideTheSetPostNothingAndLogOnce)
{
    VXSystemActions sys;
    // The sweep takes in the gaps 4 to 6, 8 to 15 and 19 to 20 as well as the codes past 23, so
    // accepting a whole range instead of the listed codes would fail.
    for (quint16 code = 0; code < 30; ++code) {
        const bool accepted = QList<quint16>{0, 1, 2, 3, 7, 16, 17, 18, 21, 22, 23}.contains(code);
        EXPECT_EQ(sys.keyCodeRequiresSystemDefinedEvent(code), accepted) << code;
    }
    VXLogSetMask(VXLogDebug);
    // 4 lies in a gap between accepted codes and 24 just beyond the last one.
    for (quint16 code : {quint16(4), quint16(24)}) {
        VXRecordingEventPosterScope scope;
        testing::internal::CaptureStdout();
        sys.sysAction()(code);
        const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_TRUE(scope.poster().events.isEmpty());
        // A rejected code is reported once for the call, not once for the down and again for the
        // up.
        EXPECT_EQ(out.count('\n'), 1);
        EXPECT_TRUE(out.contains(QString::fromUtf8("传入的CGKeyCode不在设置范围"))) << out.toStdString();
    }
    VXLogSetMask(0);
}

TEST(MouseClickActions, ClicksAtThePointerWithTheirClickStates)
{
    using T = VXMouseEventType;
    // A double click counts up by pairs, 1 then 2, whereas a triple click marks its first pair 1
    // and both following pairs 3. An empty or unknown key falls back to a single left click, so a
    // mouse action always clicks.
    const struct {
        const char *key;
        QList<T> types;
        QList<qint64> clickStates;
        VXPointerButton button;
    } cases[] = {
        {kMouseChickLeftKey, {T::LeftMouseDown, T::LeftMouseUp}, {1, 1}, VXPointerButton::Left},
        {kMouseChickRightKey, {T::RightMouseDown, T::RightMouseUp}, {1, 1}, VXPointerButton::Right},
        {kMouseChickLeftDoubleKey, {T::LeftMouseDown, T::LeftMouseUp, T::LeftMouseDown, T::LeftMouseUp}, {1, 1, 2, 2}, VXPointerButton::Left},
        {kMouseChickLeftTripleKey,
         {T::LeftMouseDown, T::LeftMouseUp, T::LeftMouseDown, T::LeftMouseUp, T::LeftMouseDown, T::LeftMouseUp},
         {1, 1, 3, 3, 3, 3}, VXPointerButton::Left},
        {"", {T::LeftMouseDown, T::LeftMouseUp}, {1, 1}, VXPointerButton::Left},
        {"kMouseChickMiddleKey", {T::LeftMouseDown, T::LeftMouseUp}, {1, 1}, VXPointerButton::Left},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        VXRecordingEventPosterScope scope;
        // A position off the origin and with a fraction shows that the pointer is really read and
        // passed on without rounding.
        scope.poster().pointer = QPointF(321.5, 42);
        VXAction::getMouseClickAction(kActionMouseChick)(QString::fromLatin1(c.key));
        const auto &events = scope.poster().events;
        ASSERT_EQ(events.size(), c.types.size());
        for (int i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].kind, Kind::Mouse);
            EXPECT_EQ(events[i].mouseType, c.types[i]) << i;
            EXPECT_EQ(events[i].clickState, c.clickStates[i]) << i;
            EXPECT_EQ(events[i].button, c.button) << i;
            EXPECT_EQ(events[i].location, QPointF(321.5, 42)) << i;
        }
    }
}

TEST(SyntheticEvents, WithoutBackendNothingIsPostedAndOneLineLogged)
{
    VXLogSetMask(VXLogDebug);
    VXRecordingEventPosterScope scope;
    // Takes the backend away while the scope stays alive, so its recorder can still be inspected
    // at the end.
    scope.installNone();
    const std::function<void()> performers[] = {
        [] { VXAction::getAction(kActionBack)(); },
        [] { VXAction::getAction(kActionKeyBoardCombination)(quint16(0), quint64(0x100000)); },
        [] { VXAction::getAction(kActionMouseChick)(QString(kMouseChickLeftTripleKey)); },
    };
    // The triple click would post six events, yet it must log one line too: absence is reported
    // for the action, not for each event.
    for (const auto &perform : performers) {
        testing::internal::CaptureStdout();
        perform();
        const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_EQ(out.count('\n'), 1) << out.toStdString();
    }
    EXPECT_TRUE(scope.poster().events.isEmpty());
    VXLogSetMask(0);
}

} // namespace
