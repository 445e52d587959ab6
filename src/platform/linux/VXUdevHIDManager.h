#pragma once
// The HID manager on Linux: libudev enumeration and monitoring of the hid subsystem for the
// arrival and removal of matching devices, and libevdev reading of their input nodes.
#include "platform/VXHIDManager.h"

#include <QHash>
#include <QSet>
#include <QObject>

struct udev;
struct udev_device;
struct udev_monitor;
class QSocketNotifier;
class VXEvdevReader;

class VXUdevHIDManager : public QObject, public VXHIDManager
{
    Q_OBJECT
public:
    VXUdevHIDManager();
    ~VXUdevHIDManager() override;

    void setDeviceMatchingMultiple(const QList<VXHIDMatchEntry> &entries) override;
    void registerInputValueCallback(ValueCallback callback) override;
    void registerDeviceMatchingCallback(DeviceCallback callback) override;
    void registerDeviceRemovalCallback(DeviceCallback callback) override;
    void open() override;

    // Syspaths of the matched devices, and the evdev nodes being read.
    QStringList matchedDevices() const { return m_matched.keys(); }
    QStringList openNodes() const;
    // The evdev nodes (/dev/input/event*) of a hid device, by its syspath.
    QStringList inputNodes(const QString &hidSyspath) const override;

private:
    // The hid devices present now, with their properties (any thread).
    static QList<VXHIDDevice> presentDevices();
    void enumerated(const QList<VXHIDDevice> &devices);
    void deviceFound(const VXHIDDevice &device);
    void readMonitor();
    void hidAdded(udev_device *dev);
    void hidRemoved(const QString &syspath);
    void inputAdded(udev_device *dev);
    void openNode(const QString &hidSyspath, const QString &devnode);
    void openNodesOf(const QString &hidSyspath);
    static QStringList eventNodes(udev *context, const QString &hidSyspath);
    QString matchedParentOf(const QString &syspath) const;

    QList<VXHIDMatchEntry> m_entries;
    ValueCallback m_onValue;
    DeviceCallback m_onMatching;
    DeviceCallback m_onRemoval;
    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    bool m_opened = false;
    bool m_enumerating = false;
    QSet<QString> m_removedWhileEnumerating;
    QHash<QString, VXHIDDevice> m_matched;               // by hid syspath
    QMultiHash<QString, VXEvdevReader *> m_readers;      // by hid syspath
};
