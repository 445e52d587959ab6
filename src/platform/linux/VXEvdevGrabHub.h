#pragma once
// The filter of the evdev event tap: while one is set, the evdev readers grab their nodes and
// ask it about each button event before forwarding.
#include "platform/VXMouseEventTap.h"

class VXEvdevReader;

class VXEvdevGrabHub
{
public:
    static void setFilter(VXMouseEventTap::Callback filter);
    static const VXMouseEventTap::Callback &filter();
    static void addReader(VXEvdevReader *reader);
    static void removeReader(VXEvdevReader *reader);
};
