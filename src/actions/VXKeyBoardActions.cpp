#include "actions/VXKeyBoardActions.h"

#include "platform/VXEventPoster.h"
#include "util/VXLog.h"

namespace {

struct FixedShortcut {
    quint16 keyCode;
    quint64 flags;
};

constexpr FixedShortcut kBack{33, 0x100000};          // Command-[
constexpr FixedShortcut kForward{30, 0x100000};       // Command-]
constexpr FixedShortcut kPreviousSpace{123, 0xA40000}; // Control-left arrow
constexpr FixedShortcut kNextSpace{124, 0xA40000};     // Control-right arrow
constexpr FixedShortcut kAppNavBegin{48, 0x100000};   // Command-Tab
constexpr FixedShortcut kAppNavEnd{13, 0x100};        // the ending key, no modifier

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
    poster->postKeyboardEvent(keyCode, flags, true);
    poster->postKeyboardEvent(keyCode, flags, false);
}

VXPerformer fixed(FixedShortcut shortcut)
{
    return VXPlainPerformer([shortcut] { postDownUp(shortcut.keyCode, shortcut.flags); });
}

} // namespace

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
        postDownUp(keyCode, flags);
    });
}

VXPerformer VXKeyBoardActions::forward() const { return fixed(kForward); }
VXPerformer VXKeyBoardActions::back() const { return fixed(kBack); }
VXPerformer VXKeyBoardActions::nextSpace() const { return fixed(kNextSpace); }
VXPerformer VXKeyBoardActions::previousSpace() const { return fixed(kPreviousSpace); }
VXPerformer VXKeyBoardActions::appNavBegin() const { return fixed(kAppNavBegin); }
VXPerformer VXKeyBoardActions::appNavEnd() const { return fixed(kAppNavEnd); }
