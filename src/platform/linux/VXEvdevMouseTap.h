#pragma once
// The event tap where there is no X11 display: the mouse's evdev nodes are grabbed and a uinput
// copy forwards every event the callback does not drop (see VXEvdevReader).
#include "platform/VXMouseEventTap.h"

class VXEvdevMouseTap : public VXMouseEventTap
{
public:
    // Null when /dev/uinput cannot be written (the mouse is then never grabbed).
    static std::unique_ptr<VXEvdevMouseTap> create(Callback callback);
    ~VXEvdevMouseTap() override;

private:
    VXEvdevMouseTap() = default;
};
