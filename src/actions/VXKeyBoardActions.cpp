/*
 * Turns keyboard shortcuts into synthetic key events. The factory methods post nothing themselves;
 * they hand back a performer, and the events go out when it is called. Fixed and replayed
 * shortcuts alike end in postDownUp, which looks up the current event poster at that moment, so a
 * performer can be made before there is a poster. Without one the key is dropped with a Debug
 * line.
 */
#include "actions/VXKeyBoardActions.h"

#include "model/VXKeyFlags.h"
#include "platform/VXEventPoster.h"
#include "util/VXLog.h"

namespace {

struct FixedShortcut {
    quint16 keyCode;
    quint64 flags;
};

// The arrows carry the numeric-pad and fn bits as a pressed arrow key does.
constexpr quint64 kArrowControl = VXFlagSecondaryFn | VXFlagNumericPad | VXFlagControl;
constexpr FixedShortcut kBack{VXKeyLeftBracket, VXFlagCommand};
constexpr FixedShortcut kForward{VXKeyRightBracket, VXFlagCommand};
constexpr FixedShortcut kPreviousSpace{VXKeyLeftArrow, kArrowControl};
constexpr FixedShortcut kNextSpace{VXKeyRightArrow, kArrowControl};
constexpr FixedShortcut kAppNavBegin{VXKeyTab, VXFlagCommand};
// The ending key, with no modifier.
constexpr FixedShortcut kAppNavEnd{VXKeyW, VXFlagNonCoalesced};

VXEventPoster *posterOrLog()
{
    VXEventPoster *poster = VXEventPoster::current();
    if (!poster)
        VXLog(VXLogDebug, "no input event backend in this session; key event not posted");
    return poster;
}

void postDownUp(quint16 keyCode, quint64 flags)
{
    VXEventPoster *poster = posterOrLog();
    if (!poster)
        return;
    // The modifiers get no events of their own; the flags alone tell of them, so the release
    // carries the same ones as the press.
    poster->postKeyboardEvent(keyCode, flags, true);
    poster->postKeyboardEvent(keyCode, flags, false);
}

VXPerformer fixed(FixedShortcut shortcut)
{
    return VXPlainPerformer([shortcut] { postDownUp(shortcut.keyCode, shortcut.flags); });
}

} // namespace

// Posts one direction only: a caller that sends the press must send the release too.
void VXKeyBoardActions::postKey(quint16 keyCode, quint64 flags, bool down)
{
    if (VXEventPoster *poster = posterOrLog())
        poster->postKeyboardEvent(keyCode, flags, down);
}

VXPerformer VXKeyBoardActions::keyBoardAction() const
{
    return VXKeyBoardPerformer([](quint16 keyCode, quint64 flags) {
        // Key 0 without flags is an empty shortcut, never replayed.
        if (keyCode == 0 && flags == 0)
            return;
        // Key code 0 with a flag set still gets here, as the test above needs both values to be 0.
        postDownUp(keyCode, flags);
    });
}

VXPerformer VXKeyBoardActions::forward() const { return fixed(kForward); }
VXPerformer VXKeyBoardActions::back() const { return fixed(kBack); }
VXPerformer VXKeyBoardActions::nextSpace() const { return fixed(kNextSpace); }
VXPerformer VXKeyBoardActions::previousSpace() const { return fixed(kPreviousSpace); }
VXPerformer VXKeyBoardActions::appNavBegin() const { return fixed(kAppNavBegin); }
VXPerformer VXKeyBoardActions::appNavEnd() const { return fixed(kAppNavEnd); }
