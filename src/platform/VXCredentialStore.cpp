/*
 * Keeps one slot for the credential store, built around a function that makes a Secret Service
 * store; the testing functions set and clear an override on that same slot, which current() reads.
 */
#include "platform/VXCredentialStore.h"

#include "platform/VXPlatformSlot.h"
#include "platform/linux/VXSecretServiceCredentialStore.h"

namespace {
std::shared_ptr<VXCredentialStore> makeSessionStore()
{
    return std::make_shared<VXSecretServiceCredentialStore>();
}

VXPlatformSlot<VXCredentialStore> &slot()
{
    static VXPlatformSlot<VXCredentialStore> s(&makeSessionStore);
    return s;
}
} // namespace

VXCredentialStore *VXCredentialStore::current() { return slot().get(); }
void VXCredentialStore::setCurrentForTesting(std::shared_ptr<VXCredentialStore> store) { slot().setOverride(std::move(store)); }
void VXCredentialStore::resetCurrentForTesting() { slot().clearOverride(); }
