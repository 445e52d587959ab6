/*
 * Returns the override if one is set, else a desktop notifier built on first use; the override is
 * not owned.
 */
#include "platform/VXUserNotifier.h"

#include "platform/linux/VXDBusUserNotifier.h"

namespace {
VXUserNotifier *g_override = nullptr;
}

VXUserNotifier *VXUserNotifier::defaultUserNotifier()
{
    if (g_override)
        return g_override;
    static VXDBusUserNotifier desktop;
    return &desktop;
}

void VXUserNotifier::setDefaultUserNotifier(VXUserNotifier *notifier)
{
    g_override = notifier;
}
