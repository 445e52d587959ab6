#include "platform/linux/VXKeyEventTranslator.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

namespace {

// The strokes as evdev codes, negative for releases.
QList<int> codes(const QList<VXKeyStroke> &strokes)
{
    QList<int> out;
    for (const auto &s : strokes)
        out << (s.press ? s.evdevKey : -s.evdevKey);
    return out;
}

TEST(KeyEventTranslator, ShortcutsKeepTheirEffectOnEachDesktop)
{
    const struct {
        VXDesktop desktop;
        quint16 keyCode;
        quint64 flags;
        QList<int> down;
        QList<int> up;
        int workspaceDelta;
    } cases[] = {
        // back and forward become the keys applications read as back and forward
        {VXDesktop::Generic, 33, 0x100000, {KEY_BACK}, {-KEY_BACK}, 0},
        {VXDesktop::Gnome, 30, 0x100000, {KEY_FORWARD}, {-KEY_FORWARD}, 0},
        // workspace switching: one whole chord on the press, nothing on the release
        {VXDesktop::Gnome, 123, 0xA40000, {KEY_LEFTMETA, KEY_PAGEUP, -KEY_PAGEUP, -KEY_LEFTMETA}, {}, -1},
        {VXDesktop::Gnome, 124, 0xA40000, {KEY_LEFTMETA, KEY_PAGEDOWN, -KEY_PAGEDOWN, -KEY_LEFTMETA}, {}, 1},
        {VXDesktop::Kde, 124, 0xA40000,
         {KEY_LEFTCTRL, KEY_LEFTMETA, KEY_RIGHT, -KEY_RIGHT, -KEY_LEFTMETA, -KEY_LEFTCTRL}, {}, 1},
        {VXDesktop::Generic, 123, 0xA40000,
         {KEY_LEFTCTRL, KEY_LEFTALT, KEY_LEFT, -KEY_LEFT, -KEY_LEFTALT, -KEY_LEFTCTRL}, {}, -1},
        // recorded shortcuts: the same keys with their modifiers held
        {VXDesktop::Gnome, 0, 0x100000, {KEY_LEFTMETA, KEY_A}, {-KEY_A, -KEY_LEFTMETA}, 0},
        {VXDesktop::Kde, 8, 0x40000 | 0x20000, {KEY_LEFTSHIFT, KEY_LEFTCTRL, KEY_C}, {-KEY_C, -KEY_LEFTCTRL, -KEY_LEFTSHIFT}, 0},
        {VXDesktop::Generic, 122, 0x800000 | 0x80000, {KEY_LEFTALT, KEY_F1}, {-KEY_F1, -KEY_LEFTALT}, 0},
        {VXDesktop::Generic, 36, 0, {KEY_ENTER}, {-KEY_ENTER}, 0},
        {VXDesktop::Generic, 0, 0x10000 | 0x100, {KEY_A}, {-KEY_A}, 0}, // caps lock is never pressed
        // Command-[ with Shift is a recorded shortcut, not back
        {VXDesktop::Generic, 33, 0x120000, {KEY_LEFTSHIFT, KEY_LEFTMETA, KEY_LEFTBRACE}, {-KEY_LEFTBRACE, -KEY_LEFTMETA, -KEY_LEFTSHIFT}, 0},
        // keys without a Linux key post nothing
        {VXDesktop::Generic, 10, 0x100000, {}, {}, 0},
        {VXDesktop::Generic, 500, 0, {}, {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.keyCode << " flags 0x" << std::hex << c.flags);
        VXKeyEventTranslator t(c.desktop);
        const VXKeyPlan down = t.keyEvent(c.keyCode, c.flags, true);
        const VXKeyPlan up = t.keyEvent(c.keyCode, c.flags, false);
        EXPECT_EQ(codes(down.strokes), c.down);
        EXPECT_EQ(codes(up.strokes), c.up);
        EXPECT_EQ(down.workspaceDelta, c.workspaceDelta);
        EXPECT_EQ(up.workspaceDelta, 0);
    }
}

TEST(KeyEventTranslator, SwitcherStaysOpenUntilTheEndingKey)
{
    VXKeyEventTranslator t(VXDesktop::Gnome);
    // Without an open switcher the ending key does nothing (no stray letter typed).
    EXPECT_TRUE(t.keyEvent(13, 0x100, true).strokes.isEmpty());
    EXPECT_TRUE(t.keyEvent(13, 0x100, false).strokes.isEmpty());

    EXPECT_EQ(codes(t.keyEvent(48, 0x100000, true).strokes), QList<int>({KEY_LEFTALT, KEY_TAB}));
    EXPECT_EQ(codes(t.keyEvent(48, 0x100000, false).strokes), QList<int>({-KEY_TAB}));
    EXPECT_TRUE(t.switcherOpen());
    // Further steps only tab; the modifier is already held.
    EXPECT_EQ(codes(t.keyEvent(48, 0x100000, true).strokes), QList<int>({KEY_TAB}));
    EXPECT_EQ(codes(t.keyEvent(48, 0x100000, false).strokes), QList<int>({-KEY_TAB}));
    EXPECT_EQ(codes(t.keyEvent(13, 0x100, true).strokes), QList<int>({-KEY_LEFTALT}));
    EXPECT_TRUE(t.keyEvent(13, 0x100, false).strokes.isEmpty());
    EXPECT_FALSE(t.switcherOpen());
    // A recorded W (flags 0) is typed as W.
    EXPECT_EQ(codes(t.keyEvent(13, 0, true).strokes), QList<int>({KEY_W}));

    t.keyEvent(48, 0x100000, true);
    EXPECT_EQ(codes(t.releaseHeld()), QList<int>({-KEY_LEFTALT}));
    EXPECT_TRUE(t.releaseHeld().isEmpty());
}

TEST(KeyEventTranslator, SystemDefinedEventsBecomeMediaKeys)
{
    const struct {
        int subtype;
        qint64 data1;
        std::optional<VXKeyStroke> stroke;
    } cases[] = {
        {8, 0x0A00, VXKeyStroke{KEY_VOLUMEUP, 0x1008FF13, true}},
        {8, 0x0B00, VXKeyStroke{KEY_VOLUMEUP, 0x1008FF13, false}},
        {8, 0x170A00, VXKeyStroke{KEY_KBDILLUMTOGGLE, 0x1008FF04, true}},
        {8, 0x100B00, VXKeyStroke{KEY_PLAYPAUSE, 0x1008FF14, false}},
        {8, 0x040A00, std::nullopt}, // no key for code 4
        {8, 0x000C00, std::nullopt}, // neither down nor up
        {7, 0x000A00, std::nullopt}, // not the media key subtype
    };
    for (const auto &c : cases)
        EXPECT_EQ(VXKeyEventTranslator::systemDefinedEvent(c.subtype, c.data1), c.stroke) << std::hex << c.data1;
}

} // namespace
