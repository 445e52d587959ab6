#pragma once
// The HID manager the listener talks to: a list of matching entries, callbacks for the arrival
// and removal of matching devices and for the input values of their controls. Callbacks run on
// the main thread's event loop.
#include "platform/VXBackend.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

// One matching entry: a device matches when vendor, product and transport are equal and one of
// its top-level collections has the usage page and usage.
struct VXHIDMatchEntry {
    quint32 vendorID = 0;
    quint32 productID = 0;
    QString transport;
    quint32 deviceUsagePage = 1;
    quint32 deviceUsage = 2;
};

// A device as the manager reports it: a stable identifier and its properties under the names
// "Transport", "VendorID", "ProductID", "VersionNumber", "Manufacturer", "Product",
// "CountryCode", "LocationID", "DeviceUsage", "DeviceUsagePage", "PrimaryUsage",
// "PrimaryUsagePage", "MaxInputReportSize", "MaxOutputReportSize", "MaxFeatureReportSize",
// "ReportInterval", "ReportDescriptor", "UniqueID" (absent when unknown) and the list of its
// top-level collections under "DeviceUsagePairs" (each a map of "DeviceUsagePage" and
// "DeviceUsage").
struct VXHIDDevice {
    QString id;
    QVariantMap properties;
};

// One input value: the element's usage page and usage and its integer value.
struct VXHIDValue {
    quint32 usagePage = 0;
    quint32 usage = 0;
    qint64 value = 0;
};

// Whether the device's properties satisfy the entry.
bool VXHIDDeviceMatches(const VXHIDMatchEntry &entry, const QVariantMap &properties);
// Whether the device satisfies any entry of the list.
bool VXHIDDeviceMatchesAny(const QList<VXHIDMatchEntry> &entries, const QVariantMap &properties);

class VXHIDManager
{
public:
    using DeviceCallback = std::function<void(const VXHIDDevice &)>;
    using ValueCallback = std::function<void(const VXHIDDevice &, const VXHIDValue &)>;

    virtual ~VXHIDManager() = default;

    virtual void setDeviceMatchingMultiple(const QList<VXHIDMatchEntry> &entries) = 0;
    // Input values are only read from devices while a value callback is registered.
    virtual void registerInputValueCallback(ValueCallback callback) = 0;
    virtual void registerDeviceMatchingCallback(DeviceCallback callback) = 0;
    virtual void registerDeviceRemovalCallback(DeviceCallback callback) = 0;
    // Starts following devices; devices already present are reported as arrivals.
    virtual void open() = 0;
    // The input nodes (event devices) of a device the manager reported; none when unknown.
    virtual QStringList inputNodes(const QString &deviceId) const
    {
        Q_UNUSED(deviceId);
        return {};
    }

    using Factory = std::function<std::unique_ptr<VXHIDManager>()>;
    // A new manager of the session; null when the session has none.
    static std::unique_ptr<VXHIDManager> create() { return VXBackend<VXHIDManager>::make(); }
};
