/*
 * Translates between virtual key codes, evdev keys, X11 keysyms, Qt keys and modifier flags by
 * searching constant tables. kKeys is the centre: each row ties a virtual key to its evdev key and
 * its unshifted keysym, and lookups in both directions read it, the first match winning. kShifted
 * and kQtKeys only add further ways to reach a virtual key. The modifier and system-key tables
 * serve their own lookups. No function keeps state, so calls need no order.
 */
#include "platform/linux/VXKeyCodes.h"

#include <linux/input-event-codes.h>
#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <array>

namespace {

// Virtual key codes of the ANSI layout positions, with the Linux key at the same position.
constexpr VXKeyCodeRow kKeys[] = {
    {0, KEY_A, XK_a},
    {1, KEY_S, XK_s},
    {2, KEY_D, XK_d},
    {3, KEY_F, XK_f},
    {4, KEY_H, XK_h},
    {5, KEY_G, XK_g},
    {6, KEY_Z, XK_z},
    {7, KEY_X, XK_x},
    {8, KEY_C, XK_c},
    {9, KEY_V, XK_v},
    {11, KEY_B, XK_b},
    {12, KEY_Q, XK_q},
    {13, KEY_W, XK_w},
    {14, KEY_E, XK_e},
    {15, KEY_R, XK_r},
    {16, KEY_Y, XK_y},
    {17, KEY_T, XK_t},
    {18, KEY_1, XK_1},
    {19, KEY_2, XK_2},
    {20, KEY_3, XK_3},
    {21, KEY_4, XK_4},
    {22, KEY_6, XK_6},
    {23, KEY_5, XK_5},
    {24, KEY_EQUAL, XK_equal},
    {25, KEY_9, XK_9},
    {26, KEY_7, XK_7},
    {27, KEY_MINUS, XK_minus},
    {28, KEY_8, XK_8},
    {29, KEY_0, XK_0},
    {30, KEY_RIGHTBRACE, XK_bracketright},
    {31, KEY_O, XK_o},
    {32, KEY_U, XK_u},
    {33, KEY_LEFTBRACE, XK_bracketleft},
    {34, KEY_I, XK_i},
    {35, KEY_P, XK_p},
    {36, KEY_ENTER, XK_Return},
    {37, KEY_L, XK_l},
    {38, KEY_J, XK_j},
    {39, KEY_APOSTROPHE, XK_apostrophe},
    {40, KEY_K, XK_k},
    {41, KEY_SEMICOLON, XK_semicolon},
    {42, KEY_BACKSLASH, XK_backslash},
    {43, KEY_COMMA, XK_comma},
    {44, KEY_SLASH, XK_slash},
    {45, KEY_N, XK_n},
    {46, KEY_M, XK_m},
    {47, KEY_DOT, XK_period},
    {48, KEY_TAB, XK_Tab},
    {49, KEY_SPACE, XK_space},
    {50, KEY_GRAVE, XK_grave},
    {51, KEY_BACKSPACE, XK_BackSpace},
    {53, KEY_ESC, XK_Escape},
    // Modifier keys themselves.
    {54, KEY_RIGHTMETA, XK_Super_R},
    {55, KEY_LEFTMETA, XK_Super_L},
    {56, KEY_LEFTSHIFT, XK_Shift_L},
    {57, KEY_CAPSLOCK, XK_Caps_Lock},
    {58, KEY_LEFTALT, XK_Alt_L},
    {59, KEY_LEFTCTRL, XK_Control_L},
    {60, KEY_RIGHTSHIFT, XK_Shift_R},
    {61, KEY_RIGHTALT, XK_Alt_R},
    {62, KEY_RIGHTCTRL, XK_Control_R},
    // Keypad.
    {65, KEY_KPDOT, XK_KP_Decimal},
    {67, KEY_KPASTERISK, XK_KP_Multiply},
    {69, KEY_KPPLUS, XK_KP_Add},
    {71, KEY_NUMLOCK, XK_Num_Lock},
    {72, KEY_VOLUMEUP, XF86XK_AudioRaiseVolume},
    {73, KEY_VOLUMEDOWN, XF86XK_AudioLowerVolume},
    {74, KEY_MUTE, XF86XK_AudioMute},
    {75, KEY_KPSLASH, XK_KP_Divide},
    {76, KEY_KPENTER, XK_KP_Enter},
    {78, KEY_KPMINUS, XK_KP_Subtract},
    {81, KEY_KPEQUAL, XK_KP_Equal},
    {82, KEY_KP0, XK_KP_0},
    {83, KEY_KP1, XK_KP_1},
    {84, KEY_KP2, XK_KP_2},
    {85, KEY_KP3, XK_KP_3},
    {86, KEY_KP4, XK_KP_4},
    {87, KEY_KP5, XK_KP_5},
    {88, KEY_KP6, XK_KP_6},
    {89, KEY_KP7, XK_KP_7},
    {91, KEY_KP8, XK_KP_8},
    {92, KEY_KP9, XK_KP_9},
    // Function keys.
    {122, KEY_F1, XK_F1},
    {120, KEY_F2, XK_F2},
    {99, KEY_F3, XK_F3},
    {118, KEY_F4, XK_F4},
    {96, KEY_F5, XK_F5},
    {97, KEY_F6, XK_F6},
    {98, KEY_F7, XK_F7},
    {100, KEY_F8, XK_F8},
    {101, KEY_F9, XK_F9},
    {109, KEY_F10, XK_F10},
    {103, KEY_F11, XK_F11},
    {111, KEY_F12, XK_F12},
    {105, KEY_F13, XK_F13},
    {107, KEY_F14, XK_F14},
    {113, KEY_F15, XK_F15},
    {106, KEY_F16, XK_F16},
    {64, KEY_F17, XK_F17},
    {79, KEY_F18, XK_F18},
    {80, KEY_F19, XK_F19},
    {90, KEY_F20, XK_F20},
    // Navigation: the help key sits where PC keyboards have Insert.
    {114, KEY_INSERT, XK_Insert},
    {115, KEY_HOME, XK_Home},
    {116, KEY_PAGEUP, XK_Page_Up},
    {117, KEY_DELETE, XK_Delete},
    {119, KEY_END, XK_End},
    {121, KEY_PAGEDOWN, XK_Page_Down},
    {123, KEY_LEFT, XK_Left},
    {124, KEY_RIGHT, XK_Right},
    {125, KEY_DOWN, XK_Down},
    {126, KEY_UP, XK_Up},
};

// Keysyms that the keys above produce with Shift (US layout), for the reverse lookup.
struct ShiftedKeysym {
    quint32 keysym;
    // The code of the unshifted key in kKeys, so several keysyms may lead to one key.
    quint16 virtualKey;
};
// Example: the exclamation mark gives 18, the code of the 1 key. The keypad's keysyms without Num
// Lock are here as well, so XK_KP_Home gives 89 just as XK_KP_7 does through kKeys.
constexpr ShiftedKeysym kShifted[] = {
    {XK_exclam, 18},      {XK_at, 19},           {XK_numbersign, 20}, {XK_dollar, 21},
    {XK_percent, 23},     {XK_asciicircum, 22},  {XK_ampersand, 26},  {XK_asterisk, 28},
    {XK_parenleft, 25},   {XK_parenright, 29},   {XK_underscore, 27}, {XK_plus, 24},
    {XK_braceleft, 33},   {XK_braceright, 30},   {XK_bar, 42},        {XK_colon, 41},
    {XK_quotedbl, 39},    {XK_less, 43},         {XK_greater, 47},    {XK_question, 44},
    {XK_asciitilde, 50},  {XK_ISO_Left_Tab, 48}, {XK_KP_Delete, 65},  {XK_KP_Insert, 82},
    {XK_KP_End, 83},      {XK_KP_Down, 84},      {XK_KP_Next, 85},    {XK_KP_Left, 86},
    {XK_KP_Begin, 87},    {XK_KP_Right, 88},     {XK_KP_Home, 89},    {XK_KP_Up, 91},
    {XK_KP_Prior, 92},    {XK_ISO_Level3_Shift, 61}, {XK_Meta_L, 55}, {XK_Meta_R, 54},
};

// A zero marks a key, keysym or mask that the modifier does not have. Lookups must keep such zeros
// from matching: Caps Lock has no right-hand key, and the last two rows have no keys at all.
constexpr VXModifierRow kModifiers[] = {
    {VXFlagCapsLock, KEY_CAPSLOCK, 0, XK_Caps_Lock, 0x02 /* LockMask */, false},
    {VXFlagShift, KEY_LEFTSHIFT, KEY_RIGHTSHIFT, XK_Shift_L, 0x01 /* ShiftMask */, true},
    {VXFlagControl, KEY_LEFTCTRL, KEY_RIGHTCTRL, XK_Control_L, 0x04 /* ControlMask */, true},
    {VXFlagOption, KEY_LEFTALT, KEY_RIGHTALT, XK_Alt_L, 0x08 /* Mod1Mask */, true},
    {VXFlagCommand, KEY_LEFTMETA, KEY_RIGHTMETA, XK_Super_L, 0x40 /* Mod4Mask */, true},
    {VXFlagNumericPad, 0, 0, 0, 0, false},
    {VXFlagSecondaryFn, 0, 0, 0, 0, false},
};

// These codes are a numbering of their own and must not be mixed with virtual keys: 0 is volume up
// here but the A key in kKeys, and 7 is mute here but the X key there.
constexpr VXSystemKeyRow kSystemKeys[] = {
    {0, KEY_VOLUMEUP, XF86XK_AudioRaiseVolume},
    {1, KEY_VOLUMEDOWN, XF86XK_AudioLowerVolume},
    {2, KEY_BRIGHTNESSUP, XF86XK_MonBrightnessUp},
    {3, KEY_BRIGHTNESSDOWN, XF86XK_MonBrightnessDown},
    {7, KEY_MUTE, XF86XK_AudioMute},
    {16, KEY_PLAYPAUSE, XF86XK_AudioPlay},
    {17, KEY_NEXTSONG, XF86XK_AudioNext},
    {18, KEY_PREVIOUSSONG, XF86XK_AudioPrev},
    {21, KEY_KBDILLUMUP, XF86XK_KbdBrightnessUp},
    {22, KEY_KBDILLUMDOWN, XF86XK_KbdBrightnessDown},
    {23, KEY_KBDILLUMTOGGLE, XF86XK_KbdLightOnOff},
};

// Qt keys outside the printable range that have a place in the table.
struct QtKeyRow {
    int qtKey;
    quint16 virtualKey;
};
// Several Qt keys may share a code: Tab and Backtab both give 48. Qt's Shift, Control and Alt do
// not tell left from right, so the code of the left key stands for both.
constexpr QtKeyRow kQtKeys[] = {
    {Qt::Key_Escape, 53},   {Qt::Key_Tab, 48},       {Qt::Key_Backtab, 48},
    {Qt::Key_Backspace, 51}, {Qt::Key_Return, 36},   {Qt::Key_Enter, 76},
    {Qt::Key_Insert, 114},  {Qt::Key_Delete, 117},   {Qt::Key_Home, 115},
    {Qt::Key_End, 119},     {Qt::Key_Left, 123},     {Qt::Key_Up, 126},
    {Qt::Key_Right, 124},   {Qt::Key_Down, 125},     {Qt::Key_PageUp, 116},
    {Qt::Key_PageDown, 121}, {Qt::Key_Shift, 56},    {Qt::Key_Control, 59},
    {Qt::Key_Meta, 55},     {Qt::Key_Alt, 58},       {Qt::Key_CapsLock, 57},
    {Qt::Key_NumLock, 71},  {Qt::Key_Super_L, 55},   {Qt::Key_Super_R, 54},
    {Qt::Key_VolumeUp, 72}, {Qt::Key_VolumeDown, 73}, {Qt::Key_VolumeMute, 74},
};

} // namespace

// The spans point at constants with static storage, so callers may keep them for the whole run.
std::span<const VXKeyCodeRow> VXKeyCodeTable() { return kKeys; }
std::span<const VXModifierRow> VXModifierTable() { return kModifiers; }
std::span<const VXSystemKeyRow> VXSystemKeyTable() { return kSystemKeys; }

// Not every number has a row: 0 gives KEY_A, while 10 gives no value.
std::optional<int> VXEvdevKeyForVirtualKey(quint16 virtualKey)
{
    for (const auto &row : kKeys)
        if (row.virtualKey == virtualKey)
            return row.evdevKey;
    return std::nullopt;
}

// The missing value cannot be signalled by 0, because 0 is the virtual key of A.
std::optional<quint16> VXVirtualKeyForEvdevKey(int evdevKey)
{
    for (const auto &row : kKeys)
        if (row.evdevKey == evdevKey)
            return row.virtualKey;
    return std::nullopt;
}

std::optional<quint16> VXVirtualKeyForX11Keycode(unsigned x11Keycode)
{
    // X11 keycodes on Linux are evdev codes plus 8: keycode 38 becomes 30, which is KEY_A and so
    // virtual key 0. Anything below 8 has no evdev key.
    if (x11Keycode < 8)
        return std::nullopt;
    return VXVirtualKeyForEvdevKey(static_cast<int>(x11Keycode) - 8);
}

// Gives the unshifted keysym. 0 means no row, and X11 itself uses 0 for no symbol, so it cannot be
// confused with a key.
quint32 VXKeysymForVirtualKey(quint16 virtualKey)
{
    for (const auto &row : kKeys)
        if (row.virtualKey == virtualKey)
            return row.keysym;
    return 0;
}

// Takes shifted and unshifted keysyms alike and does not tell which it was: XK_A (0x41) is lowered
// to XK_a (0x61) and gives 0, the same as XK_a itself. A caller that needs Shift must learn of it
// elsewhere.
std::optional<quint16> VXVirtualKeyForKeysym(quint32 keysym)
{
    // Upper-case letters are the shifted letter keys.
    if (keysym >= XK_A && keysym <= XK_Z)
        keysym = keysym - XK_A + XK_a;
    for (const auto &row : kKeys)
        if (row.keysym == keysym)
            return row.virtualKey;
    for (const auto &row : kShifted)
        if (row.keysym == keysym)
            return row.virtualKey;
    return std::nullopt;
}

std::optional<quint16> VXVirtualKeyForQtKey(int qtKey)
{
    // Qt's printable keys are their Latin-1 characters (letters upper-case), like keysyms.
    if (qtKey >= 0x20 && qtKey <= 0x7e)
        return VXVirtualKeyForKeysym(static_cast<quint32>(qtKey));
    // Function keys are numbered in sequence by both Qt and X11: Key_F5 lies 4 after Key_F1,
    // becomes XK_F5 and gives 96. The range ends at F20, the last function key in kKeys.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F20)
        return VXVirtualKeyForKeysym(XK_F1 + static_cast<quint32>(qtKey - Qt::Key_F1));
    // Qt's numbers for the remaining keys have no relation to keysyms, so each needs a row; a key
    // without one gives no value.
    for (const auto &row : kQtKeys)
        if (row.qtKey == qtKey)
            return row.virtualKey;
    return std::nullopt;
}

std::optional<quint16> VXVirtualKeyForPress(int evdevKey, int qtKey)
{
    std::optional<quint16> vk;
    // The evdev key comes first because it names the position, while Qt's key follows the layout.
    // On a French keyboard the key at the Q position types A: evdev says KEY_Q and the result is
    // 12, where Qt's Key_A would give 0.
    if (evdevKey != 0)
        vk = VXVirtualKeyForEvdevKey(evdevKey);
    // Also tried when an evdev key was given but has no row. Zero means unknown for either
    // argument, and with both unknown the result is empty.
    if (!vk && qtKey != 0)
        vk = VXVirtualKeyForQtKey(qtKey);
    return vk;
}

quint64 VXFlagsForX11State(unsigned x11State)
{
    quint64 flags = 0;
    // Several bits may be set at once: 0x05 gives Shift and Control together. Bits without a row,
    // such as those of the mouse buttons, are ignored.
    for (const auto &row : kModifiers)
        if (row.x11Mask != 0 && (x11State & row.x11Mask) != 0)
            flags |= row.flag;
    return flags;
}

// Alt becomes the Option flag and Meta the Command flag, matching the key rows of kModifiers. Qt
// has no modifier for Caps Lock, so that flag cannot come from here.
quint64 VXFlagsForQtModifiers(Qt::KeyboardModifiers modifiers)
{
    quint64 flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= VXFlagShift;
    if (modifiers & Qt::ControlModifier)
        flags |= VXFlagControl;
    if (modifiers & Qt::AltModifier)
        flags |= VXFlagOption;
    if (modifiers & Qt::MetaModifier)
        flags |= VXFlagCommand;
    if (modifiers & Qt::KeypadModifier)
        flags |= VXFlagNumericPad;
    return flags;
}

quint64 VXFlagForEvdevModifierKey(int evdevKey)
{
    // Rows hold 0 for a key they lack, so without this test 0 would match the empty right-hand key
    // of Caps Lock and return its flag.
    if (evdevKey == 0)
        return 0;
    for (const auto &row : kModifiers)
        if (row.evdevLeft == evdevKey || row.evdevRight == evdevKey)
            return row.flag;
    return 0;
}

// Expects a single flag: two combined equal no row and give no value. Rows without keys are
// returned too, with their zeros, so a caller must check the evdev key before it presses it.
std::optional<VXModifierRow> VXModifierForFlag(quint64 flag)
{
    for (const auto &row : kModifiers)
        if (row.flag == flag)
            return row;
    return std::nullopt;
}

// Looks up the separate system-key numbering: 16 gives the row with KEY_PLAYPAUSE, and a code
// without a row gives no value.
std::optional<VXSystemKeyRow> VXMediaKeyForSystemKeyCode(quint16 systemKeyCode)
{
    for (const auto &row : kSystemKeys)
        if (row.systemKeyCode == systemKeyCode)
            return row;
    return std::nullopt;
}

int VXEvdevButton(VXPointerButton button)
{
    // Every button other than the right one is treated as the left.
    return button == VXPointerButton::Right ? BTN_RIGHT : BTN_LEFT;
}

unsigned VXX11Button(VXPointerButton button)
{
    // X11 counts the middle button as 2, so the right one is 3.
    return button == VXPointerButton::Right ? 3u : 1u;
}
