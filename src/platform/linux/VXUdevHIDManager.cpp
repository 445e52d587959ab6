/*
 * Finds HID devices through udev, keeps those that match the entries and passes on input from
 * their event nodes. An enumeration of the devices present and a monitor for later changes both
 * feed deviceFound(), and m_matched, keyed by sysfs path, keeps a device from being reported
 * twice. If a value callback is set, matched devices also get readers, held in m_readers until
 * removal. The entries and callbacks must be in place before the event loop delivers the first
 * device.
 */
#include "platform/linux/VXUdevHIDManager.h"

#include "platform/linux/VXEvdevReader.h"
#include "platform/linux/VXUdevHIDProperties.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <libudev.h>

namespace {
QString str(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}
} // namespace

VXUdevHIDManager::VXUdevHIDManager() = default;

VXUdevHIDManager::~VXUdevHIDManager()
{
    qDeleteAll(m_readers);
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
}

void VXUdevHIDManager::setDeviceMatchingMultiple(const QList<VXHIDMatchEntry> &entries)
{
    m_entries = entries;
}

void VXUdevHIDManager::registerInputValueCallback(ValueCallback callback)
{
    m_onValue = std::move(callback);
}

void VXUdevHIDManager::registerDeviceMatchingCallback(DeviceCallback callback)
{
    m_onMatching = std::move(callback);
}

void VXUdevHIDManager::registerDeviceRemovalCallback(DeviceCallback callback)
{
    m_onRemoval = std::move(callback);
}

QStringList VXUdevHIDManager::openNodes() const
{
    QStringList nodes;
    for (VXEvdevReader *r : m_readers)
        if (r->isOpen())
            nodes.append(r->devnode());
    return nodes;
}

void VXUdevHIDManager::open()
{
    if (m_opened)
        return;
    // Set before anything can fail, so a failed open() is not tried again.
    m_opened = true;
    m_udev = udev_new();
    if (!m_udev)
        return;
    // The monitor first, so that nothing arriving during the enumeration is missed.
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    // Without a monitor the devices already present are still found; only later changes go unseen.
    if (m_monitor) {
        udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hid", nullptr);
        udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "input", nullptr);
        if (udev_monitor_enable_receiving(m_monitor) == 0) {
            m_notifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
            connect(m_notifier, &QSocketNotifier::activated, this, [this]() { readMonitor(); });
        }
    }
    // Devices already present arrive from the event loop, like later ones. In a program with a
    // window a worker walks sysfs (every device's properties and report descriptor are file
    // reads) so that the window's thread never waits on it; elsewhere (the command line, the
    // agent) they are read at the loop's next turn, which callers may wait for.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QTimer::singleShot(0, this, [this]() { enumerated(presentDevices()); });
        return;
    }
    // Until enumerated() runs, hidRemoved() notes each removed path, because the worker's list may
    // still contain that device.
    m_enumerating = true;
    // Worker and handler share the list, so it outlives the manager if need be. The worker writes
    // it before finished is emitted, so it needs no lock.
    auto found = std::make_shared<QList<VXHIDDevice>>();
    QThread *worker = QThread::create([found] { *found = presentDevices(); });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // With this as context, enumerated() runs on the manager's thread, and not at all if the
    // manager has been destroyed.
    connect(worker, &QThread::finished, this, [this, found] { enumerated(*found); });
    worker->start();
}

// Static and with a udev context of its own, since it may run on the worker and a libudev context
// must not be used from two threads at once.
QList<VXHIDDevice> VXUdevHIDManager::presentDevices()
{
    QList<VXHIDDevice> devices;
    udev *context = udev_new();
    if (!context)
        return devices;
    if (udev_enumerate *e = udev_enumerate_new(context)) {
        udev_enumerate_add_match_subsystem(e, "hid");
        udev_enumerate_scan_devices(e);
        udev_list_entry *entry;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(e))
        {
            if (udev_device *dev = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry))) {
                const QString syspath = str(udev_device_get_syspath(dev));
                if (!syspath.isEmpty())
                    devices.append(VXHIDDevice{syspath, VXUdevHIDProperties(dev)});
                udev_device_unref(dev);
            }
        }
        udev_enumerate_unref(e);
    }
    udev_unref(context);
    return devices;
}

void VXUdevHIDManager::enumerated(const QList<VXHIDDevice> &devices)
{
    m_enumerating = false;
    const QSet<QString> removed = std::exchange(m_removedWhileEnumerating, {});
    // The matching callback may destroy this manager; the guard then ends the loop before another
    // member is touched.
    QPointer<VXUdevHIDManager> self(this);
    for (const VXHIDDevice &device : devices) {
        // Gone again while the worker looked: the monitor has said so already.
        if (removed.contains(device.id))
            continue;
        deviceFound(device);
        if (!self)
            return;
    }
}

void VXUdevHIDManager::readMonitor()
{
    // Drain everything queued: the descriptor is level-triggered.
    while (udev_device *dev = udev_monitor_receive_device(m_monitor)) {
        const QString action = str(udev_device_get_action(dev));
        const QString subsystem = str(udev_device_get_subsystem(dev));
        if (subsystem == QLatin1String("hid")) {
            // A device that did not match on add is tested again on bind and change, when its
            // properties may be more complete. One already matched is skipped by hidAdded().
            if (action == QLatin1String("add") || action == QLatin1String("bind") || action == QLatin1String("change"))
                hidAdded(dev);
            else if (action == QLatin1String("remove"))
                hidRemoved(str(udev_device_get_syspath(dev)));
        } else if (subsystem == QLatin1String("input") && action == QLatin1String("add")) {
            inputAdded(dev);
        }
        udev_device_unref(dev);
    }
}

void VXUdevHIDManager::hidAdded(udev_device *dev)
{
    const QString syspath = str(udev_device_get_syspath(dev));
    // Checked before the properties are read, which saves that work for a known device.
    if (syspath.isEmpty() || m_matched.contains(syspath))
        return;
    deviceFound(VXHIDDevice{syspath, VXUdevHIDProperties(dev)});
}

void VXUdevHIDManager::deviceFound(const VXHIDDevice &device)
{
    // Found by the monitor and by the enumeration alike: once.
    if (m_matched.contains(device.id) || !VXHIDDeviceMatchesAny(m_entries, device.properties))
        return;
    // Inserted before the nodes are opened, because the readers' value callback looks the device
    // up in m_matched.
    m_matched.insert(device.id, device);
    if (m_onValue)
        openNodesOf(device.id);
    if (m_onMatching)
        m_onMatching(device);
}

// Reached from udev's removal and from a failing reader. Whichever comes second finds no entry in
// m_matched, so the removal is reported once.
void VXUdevHIDManager::hidRemoved(const QString &syspath)
{
    if (m_enumerating)
        m_removedWhileEnumerating.insert(syspath);
    if (!m_matched.contains(syspath))
        return;
    const VXHIDDevice device = m_matched.take(syspath);
    const QList<VXEvdevReader *> readers = m_readers.values(syspath);
    m_readers.remove(syspath);
    for (VXEvdevReader *r : readers)
        r->deleteLater();
    if (m_onRemoval)
        m_onRemoval(device);
}

QString VXUdevHIDManager::matchedParentOf(const QString &syspath) const
{
    for (auto it = m_matched.cbegin(); it != m_matched.cend(); ++it) {
        // The slash keeps siblings apart: /sys/a/1 is a parent of /sys/a/1/input5 but not of
        // /sys/a/10/input5.
        if (syspath.startsWith(it.key() + QLatin1Char('/')))
            return it.key();
    }
    return QString();
}

// Catches event nodes that appear after their HID device was matched. Nodes whose device is not
// matched yet are ignored here; openNodesOf() finds them when it is.
void VXUdevHIDManager::inputAdded(udev_device *dev)
{
    if (!m_onValue)
        return;
    const QString devnode = str(udev_device_get_devnode(dev));
    if (!devnode.startsWith(QLatin1String("/dev/input/event")))
        return;
    const QString parent = matchedParentOf(str(udev_device_get_syspath(dev)));
    if (!parent.isEmpty())
        openNode(parent, devnode);
}

void VXUdevHIDManager::openNodesOf(const QString &hidSyspath)
{
    for (const QString &devnode : eventNodes(m_udev, hidSyspath))
        openNode(hidSyspath, devnode);
}

// Uses a context of its own, so it also works before open(), while m_udev is still null.
QStringList VXUdevHIDManager::inputNodes(const QString &hidSyspath) const
{
    udev *context = udev_new();
    if (!context)
        return {};
    const QStringList nodes = eventNodes(context, hidSyspath);
    udev_unref(context);
    return nodes;
}

QStringList VXUdevHIDManager::eventNodes(udev *context, const QString &hidSyspath)
{
    QStringList nodes;
    udev_enumerate *e = udev_enumerate_new(context);
    if (!e)
        return nodes;
    udev_enumerate_add_match_subsystem(e, "input");
    udev_enumerate_scan_devices(e);
    udev_list_entry *entry;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(e))
    {
        const QString path = str(udev_list_entry_get_name(entry));
        if (!path.startsWith(hidSyspath + QLatin1Char('/')))
            continue;
        udev_device *dev = udev_device_new_from_syspath(context, path.toUtf8().constData());
        if (!dev)
            continue;
        const QString devnode = str(udev_device_get_devnode(dev));
        udev_device_unref(dev);
        // The input subsystem also lists entries without a device node, and others such as mouse
        // nodes; only evdev nodes are kept.
        if (devnode.startsWith(QLatin1String("/dev/input/event")))
            nodes.append(devnode);
    }
    udev_enumerate_unref(e);
    return nodes;
}

void VXUdevHIDManager::openNode(const QString &hidSyspath, const QString &devnode)
{
    // The enumeration and the monitor can both name the same node. An open reader is kept, while
    // one that has closed does not stop a new one.
    for (VXEvdevReader *r : m_readers.values(hidSyspath))
        if (r->devnode() == devnode && r->isOpen())
            return;
    auto *reader = new VXEvdevReader(
        devnode,
        [this, hidSyspath](const VXHIDValue &v) {
            // A removed device's reader lives until the event loop deletes it; this check drops
            // values it still delivers.
            if (m_onValue && m_matched.contains(hidSyspath))
                m_onValue(m_matched.value(hidSyspath), v);
        },
        // A node that fails mid-read means the device is going away; the removal is reported
        // now, whether or not udev's own removal follows.
        [this, hidSyspath]() {
            // Deferred because this callback runs inside the reader, which hidRemoved() is about
            // to give up.
            QTimer::singleShot(0, this, [this, hidSyspath]() { hidRemoved(hidSyspath); });
        });
    // A node that cannot be opened gives no input, but its device stays matched.
    if (!reader->isOpen()) {
        delete reader;
        return;
    }
    m_readers.insert(hidSyspath, reader);
}
