/*
 * Keeps the session's workspace in one function-local slot, built around VXCreateSessionWorkspace,
 * so that the lookup and the testing override go through the same object.
 */
#include "platform/VXWorkspace.h"

#include "platform/VXPlatformSlot.h"
#include "platform/linux/VXLinuxBackends.h"

namespace {
VXPlatformSlot<VXWorkspace> &slot()
{
    static VXPlatformSlot<VXWorkspace> s(&VXCreateSessionWorkspace);
    return s;
}
} // namespace

VXWorkspace *VXWorkspace::current() { return slot().get(); }
void VXWorkspace::setCurrentForTesting(std::shared_ptr<VXWorkspace> workspace) { slot().setOverride(std::move(workspace)); }
void VXWorkspace::resetCurrentForTesting() { slot().clearOverride(); }
