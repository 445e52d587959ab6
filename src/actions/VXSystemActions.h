#pragma once
// The media and brightness keys as system-defined events.
#include "actions/VXPerformer.h"

class VXSystemActions
{
public:
    // Posts the key of a system key code, down then up (unsigned 16-bit code).
    VXPerformer sysAction() const;
    // True for the system key codes that have a media or brightness key.
    bool keyCodeRequiresSystemDefinedEvent(quint16 keyCode) const;
    // Posts one system-defined event for the code and direction.
    void doKey(quint16 keyCode, bool down) const;
};
