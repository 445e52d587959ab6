#include "platform/linux/VXLinuxInputAccess.h"

#include "platform/linux/VXUdevHIDProperties.h"
#include "platform/linux/VXX11Connection.h"

#include <QDir>
#include <QTextStream>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <libudev.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the display offers XTEST: a connection of its own for one question. The answer
// holds for the life of the session, so it is asked once. Not from a worker: Xlib reads the
// environment while connecting, which another thread may be changing.
bool displayHasXTest()
{
    Display *d = XOpenDisplay(nullptr);
    if (!d)
        return false;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    const bool ok = XTestQueryExtension(d, &eventBase, &errorBase, &major, &minor);
    XCloseDisplay(d);
    return ok;
}

} // namespace

bool VXLinuxInputAccess::x11WithXTest()
{
    if (!VXX11Connection::isX11Session())
        return false;
    static const bool offered = displayHasXTest();
    return offered;
}

namespace {

bool evdevAccess()
{
    if (::access("/dev/uinput", W_OK) != 0)
        return false;
    const QStringList nodes = QDir(QStringLiteral("/dev/input")).entryList({QStringLiteral("event*")}, QDir::System);
    for (const QString &n : nodes) {
        if (::access(QStringLiteral("/dev/input/%1").arg(n).toLocal8Bit().constData(), R_OK) == 0)
            return true;
    }
    return false;
}

// Opening tells the truth also where access() would not (root, ACLs, namespaces). A node
// that is not there is told by stat alone: this runs at every arrival of the mouse, and a
// failed open of a device path is not free everywhere (umockdev's test bed keeps a socket for
// each one).
int openError(const QByteArray &path, int flags)
{
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return errno;
    const int fd = ::open(path.constData(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The event nodes whose hid parent is one of the mice.
QStringList miceEventNodes(const QList<VXHIDMatchEntry> &mice)
{
    QStringList nodes;
    udev *u = udev_new();
    if (!u)
        return nodes;
    udev_enumerate *e = udev_enumerate_new(u);
    if (e) {
        udev_enumerate_add_match_subsystem(e, "input");
        udev_enumerate_scan_devices(e);
        udev_list_entry *entry;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(e))
        {
            udev_device *dev = udev_device_new_from_syspath(u, udev_list_entry_get_name(entry));
            if (!dev)
                continue;
            const char *node = udev_device_get_devnode(dev);
            const QString devnode = node ? QString::fromUtf8(node) : QString();
            if (devnode.startsWith(QLatin1String("/dev/input/event"))) {
                // The parent is owned by dev.
                udev_device *hid = udev_device_get_parent_with_subsystem_devtype(dev, "hid", nullptr);
                if (hid && VXHIDDeviceMatchesAny(mice, VXUdevHIDProperties(hid)))
                    nodes.append(devnode);
            }
            udev_device_unref(dev);
        }
        udev_enumerate_unref(e);
    }
    udev_unref(u);
    return nodes;
}

} // namespace

bool VXLinuxInputAccess::checkTrusted(bool prompt)
{
    const bool trusted = x11WithXTest() || evdevAccess();
    if (!trusted && prompt && !m_noticeShown) {
        m_noticeShown = true;
        QTextStream(stderr) << accessNotice() << Qt::endl;
    }
    return trusted;
}

bool VXLinuxInputAccess::canRead(const QString &node)
{
    return !node.isEmpty() && ::access(node.toLocal8Bit().constData(), R_OK) == 0;
}

VXInputAccessReport VXLinuxInputAccess::report(const QList<VXHIDMatchEntry> &mice)
{
    VXInputAccessReport report;
    report.eventNodes = miceEventNodes(mice);
    for (const QString &node : report.eventNodes) {
        if (const int error = openError(node.toLocal8Bit(), O_RDONLY))
            report.missing.append(QStringLiteral("the mouse's event node %1 is not readable (%2)").arg(node, errorText(error)));
    }
    report.needsUinput = !x11WithXTest();
    const int uinputError = openError("/dev/uinput", O_WRONLY);
    report.uinputWritable = uinputError == 0;
    if (report.needsUinput && uinputError)
        report.missing.append(QStringLiteral("/dev/uinput is not writable (%1), and this session has no X11 "
                                             "with XTEST to post input instead")
                                  .arg(errorText(uinputError)));
    return report;
}
