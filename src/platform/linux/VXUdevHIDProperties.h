#pragma once
// The properties of a hid-subsystem udev device under the names the listener reads
// ("Transport", "VendorID", "ProductID", …, "DeviceUsagePairs").
#include <QVariantMap>

struct udev_device;

QVariantMap VXUdevHIDProperties(udev_device *hid);
