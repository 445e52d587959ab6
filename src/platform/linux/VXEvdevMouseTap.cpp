/*
 * Ties the grab to the object's life: create() sets the hub's filter once /dev/uinput proves
 * writable, and destruction clears it.
 */
#include "platform/linux/VXEvdevMouseTap.h"

#include "platform/linux/VXEvdevGrabHub.h"

#include <unistd.h>

std::unique_ptr<VXEvdevMouseTap> VXEvdevMouseTap::create(Callback callback)
{
    if (::access("/dev/uinput", W_OK) != 0)
        return nullptr;
    VXEvdevGrabHub::setFilter(std::move(callback));
    return std::unique_ptr<VXEvdevMouseTap>(new VXEvdevMouseTap());
}

VXEvdevMouseTap::~VXEvdevMouseTap()
{
    VXEvdevGrabHub::setFilter({});
}
