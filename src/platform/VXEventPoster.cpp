/*
 * Keeps one process-wide slot for the posting backend: current() runs the session factory once at
 * first need, and an override hides that result until cleared.
 */
#include "platform/VXEventPoster.h"

#include "platform/VXPlatformSlot.h"
#include "platform/linux/VXLinuxBackends.h"

namespace {
VXPlatformSlot<VXEventPoster> &slot()
{
    static VXPlatformSlot<VXEventPoster> s(&VXCreateSessionEventPoster);
    return s;
}
} // namespace

VXEventPoster *VXEventPoster::current() { return slot().get(); }
void VXEventPoster::setCurrentForTesting(std::shared_ptr<VXEventPoster> poster) { slot().setOverride(std::move(poster)); }
void VXEventPoster::resetCurrentForTesting() { slot().clearOverride(); }
