// The XTest backend for real: performers post through it on the test display, and a client of
// our own observes the raw input with XInput 2.
#include "actions/VXAction.h"
#include "model/VXActionKeys.h"
#include "platform/linux/VXXTestEventPoster.h"

#include <gtest/gtest.h>

#include <optional>

#include <QElapsedTimer>
#include <QList>

#include <X11/XF86keysym.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

// Xlib's macros (None, Bool...) come after every other header.
#include "support/VXRawInputObserver.h"

namespace {

using vxtest::RawEvent;
using vxtest::RawObserver;

// Puts a real XTest poster in place of the recorder for each test, with an observer on the same
// display to see what arrives.
class XTestPoster : public testing::Test
{
protected:
    void SetUp() override
    {
        // Checked before anything is opened, so a machine without a display skips the test instead
        // of failing it.
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (run through scripts/test)";
        poster = VXXTestEventPoster::open(VXDesktop::Generic);
        ASSERT_TRUE(poster) << "the display has no XTEST";
        ASSERT_TRUE(observer.ready()) << "the display has no XInput 2";
        // Installed last, after the assertions have shown that poster and observer are usable.
        guard.emplace(poster);
    }

    std::shared_ptr<VXXTestEventPoster> poster;
    RawObserver observer;
    // Optional because the backend exists only once SetUp has opened it. Being declared last, it
    // is destroyed first, while the poster is still held.
    std::optional<VXScopedBackend<VXEventPoster>> guard;
};

TEST_F(XTestPoster, KeyChordArrivesWithItsModifiersHeld)
{
    VXAction::getKeyBoardAction(kActionKeyBoardCombination)(quint16(0), quint64(0x100000 | 0x20000)); // Super-Shift-A
    // Keycodes depend on the display's keymap, so the expected ones are looked up by keysym and
    // not written as numbers.
    const int shift = observer.keycode(XK_Shift_L), super = observer.keycode(XK_Super_L), a = observer.keycode(XK_a);
    // Modifiers go down before the key and come up after it in reverse order, so the letter is
    // both pressed and released with Shift and Super held.
    const QList<RawEvent> expected = {
        {XI_RawKeyPress, shift},   {XI_RawKeyPress, super},     {XI_RawKeyPress, a},
        {XI_RawKeyRelease, a},     {XI_RawKeyRelease, super},   {XI_RawKeyRelease, shift},
    };
    EXPECT_TRUE(observer.sees(expected)) << testing::PrintToString(observer.seen());
}

TEST_F(XTestPoster, MediaKeyArrivesAsItsXF86Key)
{
    VXAction::getSystemAction(kActionSoundUp)(quint16(0));
    const int volumeUp = observer.keycode(XF86XK_AudioRaiseVolume);
    // X keycodes start at 8, so 0 can only mean that the keymap lacks this key, and comparing
    // events would then be pointless.
    ASSERT_NE(volumeUp, 0);
    const QList<RawEvent> expected = {{XI_RawKeyPress, volumeUp}, {XI_RawKeyRelease, volumeUp}};
    EXPECT_TRUE(observer.sees(expected)) << testing::PrintToString(observer.seen());
}

TEST_F(XTestPoster, ClicksArriveAtThePointer)
{
    VXAction::getMouseClickAction(kActionMouseChick)(QString(kMouseChickLeftKey));
    // X numbers the left button 1 and the right button 3; 2 is the middle one.
    const QList<RawEvent> left = {{XI_RawButtonPress, 1}, {XI_RawButtonRelease, 1}};
    EXPECT_TRUE(observer.sees(left)) << testing::PrintToString(observer.seen());

    VXAction::getMouseClickAction(kActionMouseChick)(QString(kMouseChickRightKey));
    const QList<RawEvent> right = {{XI_RawButtonPress, 3}, {XI_RawButtonRelease, 3}};
    EXPECT_TRUE(observer.sees(right)) << testing::PrintToString(observer.seen());

    VXAction::getMouseClickAction(kActionMouseChick)(QString(kMouseChickLeftTripleKey));
    // Raw button events carry no click count, so the triple click shows up as three plain press
    // and release pairs, six events in all.
    EXPECT_TRUE(observer.sees(left + left + left)) << testing::PrintToString(observer.seen());
}

TEST_F(XTestPoster, BackAndTheSwitcherUseTheirLinuxKeys)
{
    // Here Back is a single dedicated key without modifiers, unlike the key code 33 with Command
    // that the performer hands to the poster.
    VXAction::getKeyBoardAction(kActionBack)(0, 0);
    const int back = observer.keycode(XF86XK_Back);
    ASSERT_NE(back, 0);
    EXPECT_TRUE(observer.sees({{XI_RawKeyPress, back}, {XI_RawKeyRelease, back}})) << testing::PrintToString(observer.seen());

    // The entry is a temporary that ends with this statement, so the group must not depend on it
    // to stay alive.
    VXKeyBoardActions *group = VXAction::getAction(kActionAppNavKey).keyBoardGroup();
    group->appNavBegin()(0, 0);
    group->appNavEnd()(0, 0);
    const int alt = observer.keycode(XK_Alt_L), tab = observer.keycode(XK_Tab);
    // The sequence spans both calls. Alt stays down around Tab and is released last, and the
    // second call's key code 13 does not appear as a letter key.
    const QList<RawEvent> expected = {
        {XI_RawKeyPress, alt}, {XI_RawKeyPress, tab}, {XI_RawKeyRelease, tab}, {XI_RawKeyRelease, alt}};
    EXPECT_TRUE(observer.sees(expected)) << testing::PrintToString(observer.seen());
}

} // namespace
