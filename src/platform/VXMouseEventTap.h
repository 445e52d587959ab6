#pragma once
// An active tap on the system's other-mouse button events: the callback sees each press and
// release of the buttons it covers and decides whether the event is dropped or passed on
// unchanged. Destroying the tap removes it.
#include "platform/VXBackend.h"

#include <QtGlobal>

#include <functional>
#include <memory>

// Event types and button numbers in the platform-neutral numbering the listener's tables use:
// 25 other-mouse-down, 26 other-mouse-up; button 2 middle, 3 lower side, 4 upper side.
enum : quint32 { VXOtherMouseDown = 25, VXOtherMouseUp = 26 };

struct VXMouseTapEvent {
    quint32 type = 0;
    qint64 buttonNumber = 0;
};

class VXMouseEventTap
{
public:
    // Returns true to drop the event.
    using Callback = std::function<bool(const VXMouseTapEvent &)>;

    virtual ~VXMouseEventTap() = default;

    using Factory = std::function<std::unique_ptr<VXMouseEventTap>(Callback)>;
    // A tap that runs the callback on the main thread; null when none can be installed.
    static std::unique_ptr<VXMouseEventTap> create(Callback callback)
    {
        return VXBackend<VXMouseEventTap>::make(std::move(callback));
    }
};
