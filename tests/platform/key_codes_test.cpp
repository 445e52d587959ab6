/*
 * Checks the tables that translate between the program's virtual key codes and the Linux ones:
 * evdev keys, X11 keycodes, keysyms, Qt keys, modifier flags and media keys. Codes are mostly
 * checked in both directions, because recording a shortcut and replaying it must agree on the key.
 * Expected values come from the kernel, X11 and Qt headers or are written out here, so they do not
 * depend on the tables under test. Virtual key 0 is the letter A, so absence is expressed by an
 * empty optional and not by zero.
 */
#include "platform/linux/VXKeyCodes.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>
#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <QSet>

namespace {

// The 72 named keys of the shortcut field with the names it shows.
struct NamedKey {
    quint16 code;
    const char *name;
};
// The codes follow no alphabetical or numerical order: "5" is 23 and "6" is 22. Each row therefore
// has to be stated and cannot be computed from its neighbour.
const NamedKey kNamedKeys[] = {
    {53, "ESC"}, {122, "F1"}, {120, "F2"}, {99, "F3"}, {118, "F4"}, {96, "F5"}, {97, "F6"},
    {98, "F7"}, {100, "F8"}, {101, "F9"}, {109, "F10"}, {103, "F11"}, {111, "F12"}, {50, "`"},
    {18, "1"}, {19, "2"}, {20, "3"}, {21, "4"}, {23, "5"}, {22, "6"}, {26, "7"}, {28, "8"},
    {25, "9"}, {29, "0"}, {27, "-"}, {24, "="}, {51, "DELETE"}, {48, "TAB"}, {12, "Q"},
    {13, "W"}, {14, "E"}, {15, "R"}, {17, "T"}, {16, "Y"}, {32, "U"}, {34, "I"}, {31, "O"},
    {35, "P"}, {33, "["}, {30, "]"}, {42, "\\"}, {0, "A"}, {1, "S"}, {2, "D"}, {3, "F"},
    {5, "G"}, {4, "H"}, {38, "J"}, {40, "K"}, {37, "L"}, {41, ";"}, {39, "'"}, {36, "RETURN"},
    {6, "Z"}, {7, "X"}, {8, "C"}, {9, "V"}, {11, "B"}, {45, "N"}, {46, "M"}, {43, ","},
    {47, "."}, {44, "/"}, {49, "SPACE"}, {123, "LEFT"}, {124, "RIGHT"}, {125, "DOWN"},
    {126, "UP"}, {119, "END"}, {116, "PAGEUP"}, {121, "PAGEDOWN"}, {115, "HOME"},
};

// The keysym a key of that name produces unshifted on a US layout.
quint32 keysymForName(const QString &name)
{
    // Names that are words need an explicit entry, since the last step below would look only at
    // their first letter. DELETE stands for the backspace key here, not for forward delete.
    static const QHash<QString, quint32> named = {
        {"ESC", XK_Escape}, {"DELETE", XK_BackSpace}, {"TAB", XK_Tab}, {"RETURN", XK_Return},
        {"SPACE", XK_space}, {"LEFT", XK_Left}, {"RIGHT", XK_Right}, {"DOWN", XK_Down},
        {"UP", XK_Up}, {"END", XK_End}, {"PAGEUP", XK_Page_Up}, {"PAGEDOWN", XK_Page_Down},
        {"HOME", XK_Home},
    };
    if (named.contains(name))
        return named.value(name);
    // The length check keeps the letter "F" out of this branch. "F5" gives XK_F1 + 5 - 1, which is
    // XK_F5, as the function keysyms are consecutive.
    if (name.size() > 1 && name.startsWith('F'))
        return XK_F1 + name.mid(1).toUInt() - 1;
    // Lower case because the unshifted key is wanted: "Q" becomes 'q', 0x71. Digits and
    // punctuation pass through unchanged.
    return name.toLower().at(0).unicode(); // Latin-1 keysyms are their characters
}

TEST(KeyCodes, EveryNamedKeyHasTheKeyOfItsName)
{
    // Guards the list itself: a dropped row would otherwise just be one key less tested.
    ASSERT_EQ(std::size(kNamedKeys), 72u);
    for (const auto &k : kNamedKeys) {
        const QString name = QString::fromLatin1(k.name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(VXKeysymForVirtualKey(k.code), keysymForName(name));
        const auto evdev = VXEvdevKeyForVirtualKey(k.code);
        // An ASSERT, because the optional is dereferenced in the lines below.
        ASSERT_TRUE(evdev.has_value());
        EXPECT_EQ(VXVirtualKeyForEvdevKey(*evdev), k.code);
        // X11 keycodes are the evdev codes plus 8: KEY_A is 30, so its keycode is 38.
        EXPECT_EQ(VXVirtualKeyForX11Keycode(static_cast<unsigned>(*evdev) + 8), k.code);
        EXPECT_EQ(VXVirtualKeyForKeysym(keysymForName(name)), k.code);
    }
}

TEST(KeyCodes, PositionsMatchTheLinuxKeys)
{
    // The round trip in the previous test would still pass if two rows had exchanged their evdev
    // keys. Comparing with the kernel constants catches that, notably for pairs whose codes run
    // against intuition, such as 33 and 30 for the left and right bracket. It also covers keys
    // outside the named list, such as modifiers and the keypad.
    const struct {
        quint16 code;
        int evdev;
    } cases[] = {
        {0, KEY_A},          {13, KEY_W},         {33, KEY_LEFTBRACE}, {30, KEY_RIGHTBRACE},
        {48, KEY_TAB},       {51, KEY_BACKSPACE}, {117, KEY_DELETE},   {123, KEY_LEFT},
        {124, KEY_RIGHT},    {22, KEY_6},         {23, KEY_5},         {50, KEY_GRAVE},
        {55, KEY_LEFTMETA},  {59, KEY_LEFTCTRL},  {58, KEY_LEFTALT},   {56, KEY_LEFTSHIFT},
        {76, KEY_KPENTER},   {36, KEY_ENTER},     {92, KEY_KP9},       {114, KEY_INSERT},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(VXEvdevKeyForVirtualKey(c.code), c.evdev) << c.code;
        EXPECT_EQ(VXVirtualKeyForEvdevKey(c.evdev), c.code) << c.code;
    }
}

TEST(KeyCodes, TableIsOneToOneAndUnknownsAreNone)
{
    QSet<quint16> codes;
    QSet<int> evdevs;
    QSet<quint32> keysyms;
    // A reverse lookup has one answer only if no value occurs twice in its column. The sets are
    // filled after the checks, so a duplicate is reported at its second row, and EXPECT lets the
    // loop go on to find further ones.
    for (const auto &row : VXKeyCodeTable()) {
        EXPECT_FALSE(codes.contains(row.virtualKey)) << row.virtualKey;
        EXPECT_FALSE(evdevs.contains(row.evdevKey)) << row.virtualKey;
        EXPECT_FALSE(keysyms.contains(row.keysym)) << row.virtualKey;
        codes << row.virtualKey;
        evdevs << row.evdevKey;
        keysyms << row.keysym;
    }
    EXPECT_FALSE(VXEvdevKeyForVirtualKey(10).has_value());
    EXPECT_FALSE(VXEvdevKeyForVirtualKey(999).has_value());
    // Unlike the other lookups this one returns a plain number, with 0 (NoSymbol in X11) meaning
    // that there is no keysym.
    EXPECT_EQ(VXKeysymForVirtualKey(999), 0u);
    EXPECT_FALSE(VXVirtualKeyForEvdevKey(KEY_PROG1).has_value());
    // Below the offset of 8, so no evdev key corresponds to it.
    EXPECT_FALSE(VXVirtualKeyForX11Keycode(3).has_value());
    EXPECT_FALSE(VXVirtualKeyForKeysym(0).has_value());
}

TEST(KeyCodes, ShiftedKeysymsAndQtKeysFindTheirKey)
{
    // A keysym taken with Shift held must lead to the same physical key as the unshifted one: "{"
    // to the key of "[", "!" to the key of "1". XK_ISO_Left_Tab is what X11 usually delivers for
    // Shift with Tab.
    const struct {
        quint32 keysym;
        quint16 code;
    } keysyms[] = {{XK_A, 0}, {XK_braceleft, 33}, {XK_exclam, 18}, {XK_ISO_Left_Tab, 48}, {XK_asciitilde, 50}};
    for (const auto &c : keysyms)
        EXPECT_EQ(VXVirtualKeyForKeysym(c.keysym), c.code) << c.keysym;

    // Qt's Backspace and Delete are different keys here, 51 and 117, even though the shortcut
    // field shows 51 as DELETE.
    const struct {
        int qtKey;
        quint16 code;
    } qtKeys[] = {{Qt::Key_A, 0}, {Qt::Key_BracketLeft, 33}, {Qt::Key_F5, 96}, {Qt::Key_Right, 124},
                  {Qt::Key_Escape, 53}, {Qt::Key_Backspace, 51}, {Qt::Key_Delete, 117}, {Qt::Key_Space, 49}};
    for (const auto &c : qtKeys)
        EXPECT_EQ(VXVirtualKeyForQtKey(c.qtKey), c.code) << c.qtKey;
    EXPECT_FALSE(VXVirtualKeyForQtKey(Qt::Key_Launch0).has_value());
}

TEST(ModifierFlags, LinuxModifiersBecomeFlags)
{
    // Each state bit is translated on its own and the results are combined: 0x41 is 0x40 | 0x01,
    // giving 0x100000 | 0x20000 = 0x120000.
    const struct {
        unsigned state;
        quint64 flags;
    } x11[] = {
        {0, 0},
        {0x01, 0x20000},            // Shift
        {0x04, 0x40000},            // Control
        {0x08, 0x80000},            // Alt
        {0x40, 0x100000},           // Super
        {0x02, 0x10000},            // Caps Lock
        {0x10, 0},                  // Num Lock is a state, not a modifier of the shortcut
        {0x41, 0x120000},           // Super + Shift
    };
    for (const auto &c : x11)
        EXPECT_EQ(VXFlagsForX11State(c.state), c.flags) << c.state;

    EXPECT_EQ(VXFlagsForQtModifiers(Qt::MetaModifier | Qt::ShiftModifier), 0x120000u);
    // The keypad modifier has a flag of its own, 0x200000, which joins Control's 0x40000 to make
    // 0x240000.
    EXPECT_EQ(VXFlagsForQtModifiers(Qt::ControlModifier | Qt::KeypadModifier), 0x240000u);
    EXPECT_EQ(VXFlagsForQtModifiers(Qt::AltModifier), 0x80000u);

    // Left and right keys share one flag, so the side is lost in this direction. Keys that are not
    // modifiers give 0, which can be combined with other flags without effect.
    EXPECT_EQ(VXFlagForEvdevModifierKey(KEY_RIGHTMETA), 0x100000u);
    EXPECT_EQ(VXFlagForEvdevModifierKey(KEY_LEFTCTRL), 0x40000u);
    EXPECT_EQ(VXFlagForEvdevModifierKey(KEY_RIGHTALT), 0x80000u);
    EXPECT_EQ(VXFlagForEvdevModifierKey(KEY_A), 0u);
    EXPECT_EQ(VXFlagForEvdevModifierKey(0), 0u);
}

TEST(ModifierFlags, KeysCarryTheirImplicitFlags)
{
    // Arrow keys carry two flags, 0x800000 | 0x200000 = 0xA00000. F1 and Home carry only the
    // first, keypad key 83 only the second, and ordinary keys such as A and Return none.
    EXPECT_EQ(VXImplicitFlagsForVirtualKey(123), 0xA00000u);
    EXPECT_EQ(VXImplicitFlagsForVirtualKey(126), 0xA00000u);
    EXPECT_EQ(VXImplicitFlagsForVirtualKey(122), 0x800000u);
    EXPECT_EQ(VXImplicitFlagsForVirtualKey(115), 0x800000u);
    EXPECT_EQ(VXImplicitFlagsForVirtualKey(83), 0x200000u);
    EXPECT_EQ(VXImplicitFlagsForVirtualKey(0), 0u);
    EXPECT_EQ(VXImplicitFlagsForVirtualKey(36), 0u);
    // Only the four real modifiers are held on replay.
    int held = 0;
    for (const auto &row : VXModifierTable())
        held += row.heldOnReplay ? 1 : 0;
    EXPECT_EQ(held, 4);
}

TEST(SystemKeys, EveryAcceptedCodeHasItsMediaKey)
{
    const struct {
        quint16 code;
        int evdev;
        quint32 keysym;
    } cases[] = {
        {0, KEY_VOLUMEUP, XF86XK_AudioRaiseVolume},       {1, KEY_VOLUMEDOWN, XF86XK_AudioLowerVolume},
        {2, KEY_BRIGHTNESSUP, XF86XK_MonBrightnessUp},    {3, KEY_BRIGHTNESSDOWN, XF86XK_MonBrightnessDown},
        {7, KEY_MUTE, XF86XK_AudioMute},                  {16, KEY_PLAYPAUSE, XF86XK_AudioPlay},
        {17, KEY_NEXTSONG, XF86XK_AudioNext},             {18, KEY_PREVIOUSSONG, XF86XK_AudioPrev},
        {21, KEY_KBDILLUMUP, XF86XK_KbdBrightnessUp},     {22, KEY_KBDILLUMDOWN, XF86XK_KbdBrightnessDown},
        {23, KEY_KBDILLUMTOGGLE, XF86XK_KbdLightOnOff},
    };
    // Equal sizes together with the lookups below show that the table holds these codes and no
    // others. A new media key therefore has to be added here as well.
    ASSERT_EQ(VXSystemKeyTable().size(), std::size(cases));
    for (const auto &c : cases) {
        const auto row = VXMediaKeyForSystemKeyCode(c.code);
        ASSERT_TRUE(row.has_value()) << c.code;
        EXPECT_EQ(row->evdevKey, c.evdev) << c.code;
        EXPECT_EQ(row->keysym, c.keysym) << c.code;
    }
    // These lie in the gaps between accepted codes and beyond the last one, up to the largest
    // quint16.
    for (quint16 code : {4, 5, 6, 8, 15, 19, 20, 24, 65535})
        EXPECT_FALSE(VXMediaKeyForSystemKeyCode(code).has_value()) << code;

    EXPECT_EQ(VXEvdevButton(VXPointerButton::Left), BTN_LEFT);
    EXPECT_EQ(VXEvdevButton(VXPointerButton::Right), BTN_RIGHT);
    EXPECT_EQ(VXX11Button(VXPointerButton::Left), 1u);
    // X11 numbers the middle button 2, so the right one is 3.
    EXPECT_EQ(VXX11Button(VXPointerButton::Right), 3u);
}

} // namespace
