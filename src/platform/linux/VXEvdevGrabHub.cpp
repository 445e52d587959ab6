/*
 * Joins the tap's filter to the evdev readers through two function-local statics. setFilter() must
 * store the filter before it calls updateGrab(), because the readers look it up again through
 * filter().
 */
#include "platform/linux/VXEvdevGrabHub.h"

#include "platform/linux/VXEvdevReader.h"

#include <QList>

namespace {
VXMouseEventTap::Callback &currentFilter()
{
    static VXMouseEventTap::Callback f;
    return f;
}
QList<VXEvdevReader *> &readers()
{
    static QList<VXEvdevReader *> r;
    return r;
}
} // namespace

void VXEvdevGrabHub::setFilter(VXMouseEventTap::Callback filter)
{
    currentFilter() = std::move(filter);
    // The loop runs over a copy, so readers may register or leave during it.
    const QList<VXEvdevReader *> all = readers();
    for (VXEvdevReader *r : all)
        r->updateGrab();
}

const VXMouseEventTap::Callback &VXEvdevGrabHub::filter()
{
    return currentFilter();
}

void VXEvdevGrabHub::addReader(VXEvdevReader *reader)
{
    readers().append(reader);
}

void VXEvdevGrabHub::removeReader(VXEvdevReader *reader)
{
    readers().removeAll(reader);
}
