#pragma once
// The stored keyboard vocabulary: virtual key codes (positions on the ANSI layout) and the
// modifier flag bits of a recorded shortcut. Stored and synced as numbers, so the values are
// fixed.
#include <QtGlobal>

// Modifier flag bits of a stored shortcut.
enum VXModifierFlag : quint64 {
    VXFlagCapsLock = 0x10000,
    VXFlagShift = 0x20000,
    VXFlagControl = 0x40000,
    VXFlagOption = 0x80000,
    VXFlagCommand = 0x100000,
    VXFlagNumericPad = 0x200000,
    VXFlagSecondaryFn = 0x800000,
    VXFlagNonCoalesced = 0x100,
};

// The virtual key codes the program names itself (fixed shortcuts, desktop chords).
enum VXVirtualKey : quint16 {
    VXKeyA = 0,
    VXKeyS = 1,
    VXKeyD = 2,
    VXKeyW = 13,
    VXKeyRightBracket = 30,
    VXKeyLeftBracket = 33,
    VXKeyTab = 48,
    VXKeyGrave = 50,
    VXKeyEscape = 53,
    VXKeyLeftArrow = 123,
    VXKeyRightArrow = 124,
    VXKeyDownArrow = 125,
    VXKeyUpArrow = 126,
};

// Codes 54 to 63 are the modifier keys themselves (command, shift, caps lock, option, control,
// their right-hand twins and fn).
inline bool VXIsModifierVirtualKey(quint16 virtualKey)
{
    return virtualKey >= 54 && virtualKey <= 63;
}

inline bool VXIsArrowVirtualKey(quint16 virtualKey)
{
    return virtualKey >= VXKeyLeftArrow && virtualKey <= VXKeyUpArrow;
}

// Flags that a key always carries on the original platform (numeric pad and fn bits of the
// arrows, fn of the function and navigation keys, numeric pad of the keypad), so that a key
// captured on Linux is stored exactly as the same key would have been.
quint64 VXImplicitFlagsForVirtualKey(quint16 virtualKey);
