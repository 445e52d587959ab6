/*
 * Picks the source of active-application reports: a registered factory decides alone, even when it
 * returns null; otherwise an X11 session gets the X11 source and others get null.
 */
#include "platform/VXActiveAppSource.h"

#include "platform/linux/VXX11ActiveAppSource.h"
#include "platform/linux/VXX11Connection.h"

namespace {
VXActiveAppSource::Factory &factory()
{
    static VXActiveAppSource::Factory f;
    return f;
}
} // namespace

std::unique_ptr<VXActiveAppSource> VXActiveAppSource::create()
{
    if (factory())
        return factory()();
    if (VXX11Connection::isX11Session())
        return std::make_unique<VXX11ActiveAppSource>();
    return nullptr;
}

void VXActiveAppSource::setFactory(Factory f)
{
    factory() = std::move(f);
}
