#pragma once
// The one place where the stored keyboard vocabulary (virtual key codes of the ANSI layout,
// modifier flag bits, system key codes of the media keys, mouse buttons) meets the Linux
// input vocabulary (evdev KEY_*/BTN_* codes, X11 keysyms, X11 modifier masks). Pure lookups
// over fixed tables; the shortcut recorder uses them to store a captured key, the posting
// backends to replay it.
#include "model/VXKeyFlags.h"
#include "platform/VXEventPoster.h"

#include <QtGlobal>
#include <Qt>

#include <optional>
#include <span>

// One key: its virtual key code, its evdev code, and the keysym it produces unshifted.
struct VXKeyCodeRow {
    quint16 virtualKey;
    int evdevKey;
    quint32 keysym;
};

// One modifier flag. Shift, Control, Option (Alt) and Command (Super) are held as keys when a
// shortcut is replayed; Caps Lock is only read (pressing it would toggle the lock), numeric pad
// and fn have no key of their own on Linux.
struct VXModifierRow {
    quint64 flag;
    int evdevLeft;  // 0 when the flag has no key
    int evdevRight; // 0 when the flag has no key
    quint32 keysym; // of the left key; 0 when none
    unsigned x11Mask; // 0 when X11 has no mask for it
    bool heldOnReplay;
};

// One media or brightness key by its system key code.
struct VXSystemKeyRow {
    quint16 systemKeyCode;
    int evdevKey;
    quint32 keysym;
};

// The tables themselves (for tests and for building reverse lookups).
std::span<const VXKeyCodeRow> VXKeyCodeTable();
std::span<const VXModifierRow> VXModifierTable();
std::span<const VXSystemKeyRow> VXSystemKeyTable();

// Virtual key code <-> evdev key code (layout-independent: the key's position).
std::optional<int> VXEvdevKeyForVirtualKey(quint16 virtualKey);
std::optional<quint16> VXVirtualKeyForEvdevKey(int evdevKey);
// X11 keycodes of evdev-based keymaps (every current X server and Wayland compositor) are
// the evdev code plus 8.
std::optional<quint16> VXVirtualKeyForX11Keycode(unsigned x11Keycode);
// Virtual key code <-> keysym. The reverse accepts the shifted keysym too ('A', '{', '!').
quint32 VXKeysymForVirtualKey(quint16 virtualKey);
std::optional<quint16> VXVirtualKeyForKeysym(quint32 keysym);
// The key of a Qt::Key value (for key events whose native codes are unknown).
std::optional<quint16> VXVirtualKeyForQtKey(int qtKey);
// The key of a captured press: by its evdev code (0 when unknown), else by its Qt::Key (0 when
// unknown).
std::optional<quint16> VXVirtualKeyForPress(int evdevKey, int qtKey);

// Modifier flags <-> Linux modifiers.
quint64 VXFlagsForX11State(unsigned x11State);
quint64 VXFlagsForQtModifiers(Qt::KeyboardModifiers modifiers);
// The flag of an evdev modifier key (left or right); 0 for any other key.
quint64 VXFlagForEvdevModifierKey(int evdevKey);
// The modifier rows held for a replay of these flags, in table order.
std::optional<VXModifierRow> VXModifierForFlag(quint64 flag);

// System key code -> media key; nullopt for codes without a key.
std::optional<VXSystemKeyRow> VXMediaKeyForSystemKeyCode(quint16 systemKeyCode);

// Mouse buttons: evdev BTN_* code and X11 button number.
int VXEvdevButton(VXPointerButton button);
unsigned VXX11Button(VXPointerButton button);
