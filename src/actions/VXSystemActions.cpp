/*
 * Posts media and brightness keys as system-defined events, a press and then a release, for the
 * key codes on a fixed list.
 */
#include "actions/VXSystemActions.h"

#include "platform/VXEventPoster.h"
#include "util/VXLog.h"

VXPerformer VXSystemActions::sysAction() const
{
    // The performer keeps a pointer to this object, which must therefore outlive it.
    return VXSystemKeyPerformer([this](quint16 keyCode) {
        if (!keyCodeRequiresSystemDefinedEvent(keyCode)) {
            VXLog(VXLogDebug, "传入的CGKeyCode不在设置范围");
            return;
        }
        // doKey looks for the poster too; asking here first gives one log line for a missing
        // backend, not two.
        if (!VXEventPoster::current()) {
            VXLog(VXLogDebug, "no input event backend in this session; media key not posted");
            return;
        }
        doKey(keyCode, true);
        doKey(keyCode, false);
    });
}

bool VXSystemActions::keyCodeRequiresSystemDefinedEvent(quint16 keyCode) const
{
    switch (keyCode) {
    case 0: case 1: case 2: case 3: case 7: case 16: case 17: case 18: case 21: case 22: case 23:
        return true;
    default:
        return false;
    }
}

// Does not test the code against the list; sysAction does so before it calls.
void VXSystemActions::doKey(quint16 keyCode, bool down) const
{
    VXEventPoster *poster = VXEventPoster::current();
    if (!poster) {
        VXLog(VXLogDebug, "no input event backend in this session; media key not posted");
        return;
    }
    const qint64 state = (down ? VXSystemKeyStateDown : VXSystemKeyStateUp) << 8;
    // The key code starts at bit 16 and the state at bit 8: code 16 gives 1048576 plus the shifted
    // state.
    const qint64 data1 = (static_cast<qint64>(keyCode) << 16) + state;
    poster->postSystemDefinedEvent(VXSystemDefinedSubtypeAuxKey, data1, -1);
}
