/*
 * Builds a key plan in two stages: the special combinations are tested first, each returning on
 * its own, and whatever is left is looked up in the key tables. Only m_switcherHeld survives
 * between events: Command-Tab sets it and releaseHeld() clears it, so events must reach the same
 * translator in the order they happened. An empty plan means there is nothing to press.
 */
#include "platform/linux/VXKeyEventTranslator.h"

#include "platform/VXEventPoster.h"
#include "platform/linux/VXKeyCodes.h"
#include "util/VXLog.h"

#include <linux/input-event-codes.h>
#include <X11/XF86keysym.h>
#include <X11/keysym.h>

namespace {

// Flags outside these four are dropped before a shortcut is compared, so an arrow that also
// carries the fn or numeric pad flag still matches Control alone.
constexpr quint64 kHeldMask = VXFlagShift | VXFlagControl | VXFlagOption | VXFlagCommand;

constexpr VXKeyStroke press(int evdev, quint32 keysym) { return {evdev, keysym, true}; }
constexpr VXKeyStroke release(int evdev, quint32 keysym) { return {evdev, keysym, false}; }

const VXKeyStroke kAlt = press(KEY_LEFTALT, XK_Alt_L);
const VXKeyStroke kTab = press(KEY_TAB, XK_Tab);

// Presses the keys in order, then releases them in reverse.
QList<VXKeyStroke> chord(std::initializer_list<VXKeyStroke> keys)
{
    QList<VXKeyStroke> strokes;
    for (const auto &k : keys)
        strokes << press(k.evdevKey, k.keysym);
    // The chord {ctrl, super, arrow} becomes six strokes: ctrl, super, arrow down, then arrow,
    // super, ctrl up.
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
        strokes << release(it->evdevKey, it->keysym);
    return strokes;
}

QList<VXKeyStroke> workspaceChord(VXDesktop desktop, int delta)
{
    const VXKeyStroke ctrl = press(KEY_LEFTCTRL, XK_Control_L);
    const VXKeyStroke super = press(KEY_LEFTMETA, XK_Super_L);
    const VXKeyStroke alt = press(KEY_LEFTALT, XK_Alt_L);
    const VXKeyStroke arrow = delta < 0 ? press(KEY_LEFT, XK_Left) : press(KEY_RIGHT, XK_Right);
    switch (desktop) {
    case VXDesktop::Gnome:
        return chord({super, delta < 0 ? press(KEY_PAGEUP, XK_Page_Up) : press(KEY_PAGEDOWN, XK_Page_Down)});
    case VXDesktop::Kde:
        return chord({ctrl, super, arrow});
    case VXDesktop::Generic:
        break;
    }
    return chord({ctrl, alt, arrow});
}

} // namespace

VXKeyPlan VXKeyEventTranslator::keyEvent(quint16 keyCode, quint64 flags, bool down)
{
    VXKeyPlan plan;
    const quint64 held = flags & kHeldMask;

    // Command-[ and Command-]: the focused application's back and forward.
    if ((keyCode == VXKeyLeftBracket || keyCode == VXKeyRightBracket) && held == VXFlagCommand) {
        // Super is not pressed along with it. Command-Shift-[ has two held bits, fails the
        // equality above and is replayed as ordinary keys.
        const VXKeyStroke key = keyCode == VXKeyLeftBracket ? press(KEY_BACK, XF86XK_Back) : press(KEY_FORWARD, XF86XK_Forward);
        plan.strokes << VXKeyStroke{key.evdevKey, key.keysym, down};
        return plan;
    }
    // Control-left/right arrow: one workspace to the left or right, once per press.
    if ((keyCode == VXKeyLeftArrow || keyCode == VXKeyRightArrow) && held == VXFlagControl) {
        // The chord brings its own releases, so the arrow's release yields an empty plan.
        if (down) {
            plan.workspaceDelta = keyCode == VXKeyLeftArrow ? -1 : 1;
            plan.strokes = workspaceChord(m_desktop, plan.workspaceDelta);
        }
        return plan;
    }
    // Command-Tab: the window switcher, held open by its modifier until the ending key.
    if (keyCode == VXKeyTab && held == VXFlagCommand) {
        // Alt goes down once: two Command-Tabs give Alt down, Tab down, Tab up, Tab down, Tab up,
        // and Alt waits for releaseHeld().
        if (down && !m_switcherHeld) {
            plan.strokes << kAlt;
            m_switcherHeld = true;
        }
        plan.strokes << VXKeyStroke{kTab.evdevKey, kTab.keysym, down};
        return plan;
    }
    // The ending key (only the non-coalesced bit): the switcher takes its choice and closes.
    // Without an open switcher there is nothing to end, and typing the letter would be wrong.
    if (keyCode == VXKeyW && flags == VXFlagNonCoalesced) {
        if (down)
            plan.strokes = releaseHeld();
        return plan;
    }

    const auto evdev = VXEvdevKeyForVirtualKey(keyCode);
    if (!evdev) {
        VXLog(VXLogDebug, "no Linux key for virtual key code %d", int(keyCode));
        return plan;
    }
    const quint32 keysym = VXKeysymForVirtualKey(keyCode);
    QList<VXKeyStroke> modifiers;
    for (const auto &row : VXModifierTable())
        if (row.heldOnReplay && (held & row.flag) != 0)
            modifiers << press(row.evdevLeft, row.keysym);
    // Nothing is remembered between press and release: each takes its modifiers from its own
    // flags, so both must carry the same ones. Shift-A gives Shift down, A down, then A up, Shift
    // up.
    if (down) {
        plan.strokes = modifiers;
        plan.strokes << press(*evdev, keysym);
    } else {
        plan.strokes << release(*evdev, keysym);
        for (auto it = modifiers.crbegin(); it != modifiers.crend(); ++it)
            plan.strokes << release(it->evdevKey, it->keysym);
    }
    return plan;
}

std::optional<VXKeyStroke> VXKeyEventTranslator::systemDefinedEvent(int subtype, qint64 data1)
{
    if (subtype != VXSystemDefinedSubtypeAuxKey)
        return std::nullopt;
    // Bits 16 to 31 hold the key code, bits 8 to 15 the state: 0x00100A00 splits into code 16 and
    // state 10.
    const auto code = static_cast<quint16>((data1 >> 16) & 0xFFFF);
    const int state = static_cast<int>((data1 >> 8) & 0xFF);
    if (state != VXSystemKeyStateDown && state != VXSystemKeyStateUp)
        return std::nullopt;
    const auto row = VXMediaKeyForSystemKeyCode(code);
    if (!row)
        return std::nullopt;
    return VXKeyStroke{row->evdevKey, row->keysym, state == VXSystemKeyStateDown};
}

QList<VXKeyStroke> VXKeyEventTranslator::releaseHeld()
{
    if (!m_switcherHeld)
        return {};
    // A second call returns nothing, so the caller has to play this stroke or Alt stays down.
    m_switcherHeld = false;
    return {release(kAlt.evdevKey, kAlt.keysym)};
}
