/*
 * Picks the mouse tap: a registered factory comes first, then the X11 tap in an X11 session, and
 * the evdev tap elsewhere.
 */
#include "platform/VXMouseEventTap.h"

#include "platform/linux/VXEvdevMouseTap.h"
#include "platform/linux/VXX11Connection.h"
#include "platform/linux/VXX11MouseTap.h"

namespace {
VXMouseEventTap::Factory &factory()
{
    static VXMouseEventTap::Factory f;
    return f;
}
} // namespace

std::unique_ptr<VXMouseEventTap> VXMouseEventTap::create(Callback callback)
{
    if (factory())
        return factory()(std::move(callback));
    // A null result is returned as it is; evdev is not tried afterwards.
    if (VXX11Connection::isX11Session())
        return VXX11MouseTap::create(std::move(callback));
    return VXEvdevMouseTap::create(std::move(callback));
}

void VXMouseEventTap::setFactory(Factory f)
{
    factory() = std::move(f);
}
