/*
 * Compares a device's property map with matching entries, identity first and usage pairs second; a
 * list matches at its first fitting entry.
 */
#include "platform/VXHIDManager.h"

bool VXHIDDeviceMatches(const VXHIDMatchEntry &entry, const QVariantMap &properties)
{
    // A missing property reads as 0 or an empty string, so it equals an entry field that holds
    // that value.
    if (properties.value("VendorID").toUInt() != entry.vendorID
        || properties.value("ProductID").toUInt() != entry.productID
        || properties.value("Transport").toString() != entry.transport)
        return false;
    const QVariantList pairs = properties.value("DeviceUsagePairs").toList();
    for (const QVariant &p : pairs) {
        const QVariantMap pair = p.toMap();
        // Page and usage must come from the same pair: pairs (1, 6) and (12, 2) do not satisfy an
        // entry asking for (1, 2).
        if (pair.value("DeviceUsagePage").toUInt() == entry.deviceUsagePage
            && pair.value("DeviceUsage").toUInt() == entry.deviceUsage)
            return true;
    }
    return false;
}

bool VXHIDDeviceMatchesAny(const QList<VXHIDMatchEntry> &entries, const QVariantMap &properties)
{
    for (const VXHIDMatchEntry &e : entries) {
        if (VXHIDDeviceMatches(e, properties))
            return true;
    }
    return false;
}
