/*
 * Turns a hid udev device into a property map from three sources: the device's own uevent
 * properties, the sysfs attributes of the USB device above it, and the report descriptor read from
 * sysfs. A key whose source is missing or cannot be parsed is left out rather than given a
 * default, so readers must treat each one as optional. The bus number parsed from HID_ID comes
 * first, because it later decides the transport name and whether a USB ancestor is looked for.
 */
#include "platform/linux/VXUdevHIDProperties.h"

#include "platform/linux/VXHIDReportDescriptor.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <libudev.h>

namespace {

// Null becomes an empty string, so callers cannot tell an absent property from an empty one and
// test isEmpty() for both.
QString prop(udev_device *d, const char *name)
{
    const char *v = udev_device_get_property_value(d, name);
    return v ? QString::fromUtf8(v) : QString();
}

QString attr(udev_device *d, const char *name)
{
    const char *v = udev_device_get_sysattr_value(d, name);
    return v ? QString::fromUtf8(v).trimmed() : QString();
}

// The USB device above a hid device, or null.
udev_device *usbParent(udev_device *hid)
{
    // libudev ties the returned parent to its child: it must not be unreferenced here and lives
    // only as long as hid.
    return udev_device_get_parent_with_subsystem_devtype(hid, "usb", "usb_device");
}

// Bus number in the top byte and one nibble per port below it, like the platform's
// location identifiers ("1-2.3" on bus 1 gives 0x01230000).
qint64 usbLocation(udev_device *usb)
{
    bool ok = false;
    const qint64 bus = attr(usb, "busnum").toLongLong(&ok);
    if (!ok)
        return -1;
    const QString devpath = attr(usb, "devpath");
    // A 64-bit value keeps buses from 128 up positive (128 << 24 is already 0x80000000); the
    // caller takes a negative result to mean no location.
    qint64 location = bus << 24;
    int shift = 20;
    for (const QString &port : devpath.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        // The shifts run 20, 16, 12, 8, 4, 0, so six ports fit and deeper ones are ignored.
        if (shift < 0)
            break;
        location |= (port.toLongLong() & 0xF) << shift;
        shift -= 4;
    }
    return location;
}

} // namespace

QVariantMap VXUdevHIDProperties(udev_device *hid)
{
    QVariantMap p;
    // HID_ID is "BBBB:VVVVVVVV:PPPPPPPP" in hexadecimal.
    const QStringList id = prop(hid, "HID_ID").split(QLatin1Char(':'));
    quint32 bus = 0;
    // For example "0003:00001234:0000ABCD" gives bus 3, vendor 0x1234 and product 0xABCD. Any
    // other number of fields leaves bus at 0, which below means no transport and no USB lookup.
    if (id.size() == 3) {
        bool okBus = false, okVendor = false, okProduct = false;
        bus = id[0].toUInt(&okBus, 16);
        const quint32 vendor = id[1].toUInt(&okVendor, 16);
        const quint32 product = id[2].toUInt(&okProduct, 16);
        if (okVendor)
            p.insert("VendorID", vendor & 0xFFFF);
        if (okProduct)
            p.insert("ProductID", product & 0xFFFF);
        if (!okBus)
            bus = 0;
    }
    const QString syspath = QString::fromUtf8(udev_device_get_syspath(hid));
    if (bus == 0x03)
        p.insert("Transport", QStringLiteral("USB"));
    else if (bus == 0x05)
        // Bluetooth Low Energy mice reach the kernel through uhid (the HID-over-GATT service).
        p.insert("Transport", syspath.contains(QLatin1String("/uhid/")) ? QStringLiteral("Bluetooth Low Energy")
                                                                          : QStringLiteral("Bluetooth"));

    const QString name = prop(hid, "HID_NAME");
    if (!name.isEmpty())
        p.insert("Product", name);
    const QString uniq = prop(hid, "HID_UNIQ");
    if (!uniq.isEmpty())
        p.insert("UniqueID", uniq);

    if (bus == 0x03) {
        if (udev_device *usb = usbParent(hid)) {
            const QString manufacturer = attr(usb, "manufacturer");
            if (!manufacturer.isEmpty())
                p.insert("Manufacturer", manufacturer);
            bool ok = false;
            // The attribute is hexadecimal text: "0110" becomes 0x0110, that is 272.
            const uint version = attr(usb, "bcdDevice").toUInt(&ok, 16);
            if (ok)
                p.insert("VersionNumber", version);
            const qint64 location = usbLocation(usb);
            if (location >= 0)
                p.insert("LocationID", location);
        }
    }

    // The sysfs attribute is binary; udev's attribute reader stops at the first zero byte.
    QFile file(syspath + QStringLiteral("/report_descriptor"));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray descriptor = file.read(4096);
        p.insert("ReportDescriptor", descriptor);
        const VXHIDReportDescriptorInfo info = VXParseHIDReportDescriptor(descriptor);
        QVariantList pairs;
        for (const auto &c : info.collections)
            pairs.append(QVariantMap{{"DeviceUsagePage", c.first}, {"DeviceUsage", c.second}});
        p.insert("DeviceUsagePairs", pairs);
        // The first collection stands for the whole device, under both the primary and the plain
        // usage keys. Without collections these four keys are absent, while the pair list is
        // present but empty.
        if (!info.collections.isEmpty()) {
            p.insert("PrimaryUsagePage", info.collections.first().first);
            p.insert("PrimaryUsage", info.collections.first().second);
            p.insert("DeviceUsagePage", info.collections.first().first);
            p.insert("DeviceUsage", info.collections.first().second);
        }
        p.insert("MaxInputReportSize", info.maxInputReportSize);
        p.insert("MaxOutputReportSize", info.maxOutputReportSize);
        p.insert("MaxFeatureReportSize", info.maxFeatureReportSize);
    }
    return p;
}
