/*
 * Keeps the process-wide screenshot backend in a slot: the session factory runs once, at the first
 * current() without an override, and clearing an override brings its result back.
 */
#include "platform/VXScreenCapture.h"

#include "platform/VXPlatformSlot.h"
#include "platform/linux/VXLinuxBackends.h"

namespace {
VXPlatformSlot<VXScreenCapture> &slot()
{
    static VXPlatformSlot<VXScreenCapture> s(&VXCreateSessionScreenCapture);
    return s;
}
} // namespace

VXScreenCapture *VXScreenCapture::current() { return slot().get(); }
void VXScreenCapture::setCurrentForTesting(std::shared_ptr<VXScreenCapture> capture) { slot().setOverride(std::move(capture)); }
void VXScreenCapture::resetCurrentForTesting() { slot().clearOverride(); }
