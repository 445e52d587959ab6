#pragma once
// Posting synthetic input: keyboard events by virtual key code, modifier flags and direction;
// system-defined (media key) events by subtype and data words; mouse events by type, button,
// position and click state; and reading the pointer position. Main thread only.
#include "platform/VXBackend.h"

#include <QPointF>
#include <QString>

#include <memory>

enum class VXPointerButton { Left = 0, Right = 1 };

// Mouse event types with the numbers of the event API they stand for.
enum class VXMouseEventType {
    LeftMouseDown = 1,
    LeftMouseUp = 2,
    RightMouseDown = 3,
    RightMouseUp = 4,
};

// Key states carried in bits 8-15 of a system-defined event's data1.
inline constexpr int VXSystemKeyStateDown = 0x0A;
inline constexpr int VXSystemKeyStateUp = 0x0B;
// Subtype of the system-defined events that carry media keys.
inline constexpr int VXSystemDefinedSubtypeAuxKey = 8;

class VXEventPoster
{
public:
    virtual ~VXEventPoster() = default;

    // A short name of the backend for diagnostics ("XTest", "uinput").
    virtual QString backendName() const = 0;
    // One key event. Flags 0 leave the event's modifiers as created (none held).
    virtual void postKeyboardEvent(quint16 keyCode, quint64 flags, bool down) = 0;
    // One system-defined event: data1 holds the system key code in bits 16-31 and the key state
    // in bits 8-15.
    virtual void postSystemDefinedEvent(int subtype, qint64 data1, qint64 data2) = 0;
    // One mouse event at a global position (in the coordinates pointerLocation reports).
    virtual void postMouseEvent(VXMouseEventType type, VXPointerButton button, QPointF location,
                                qint64 clickState) = 0;
    // The pointer's current global position.
    virtual QPointF pointerLocation() = 0;

    using Factory = std::function<std::shared_ptr<VXEventPoster>()>;
    // The session's backend, or null when this session lets nothing be posted.
    static VXEventPoster *current() { return VXBackend<VXEventPoster>::shared(); }
};
