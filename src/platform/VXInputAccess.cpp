#include "platform/VXInputAccess.h"

#include "platform/linux/VXX11Connection.h"

#include <QDir>
#include <QTextStream>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

namespace {
VXInputAccess::Check &customCheck()
{
    static VXInputAccess::Check c;
    return c;
}

bool x11WithXTest()
{
    if (!VXX11Connection::isX11Session())
        return false;
    Display *d = XOpenDisplay(nullptr);
    if (!d)
        return false;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    const bool ok = XTestQueryExtension(d, &eventBase, &errorBase, &major, &minor);
    XCloseDisplay(d);
    return ok;
}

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
} // namespace

QString VXInputAccess::accessNotice()
{
    return QStringLiteral(
        "Vexlo may not read the mouse or post input in this session, so its buttons cannot be "
        "remapped. On X11 the X server must offer the XTEST extension; elsewhere the mouse's "
        "/dev/input/event* node must be readable and /dev/uinput writable by you. To grant that, "
        "install the udev rule shipped with Vexlo (packaging/udev/71-vexlo-input.rules), which "
        "holds the lines\n"
        "  KERNEL==\"uinput\", SUBSYSTEM==\"misc\", OPTIONS+=\"static_node=uinput\", TAG+=\"uaccess\"\n"
        "  SUBSYSTEM==\"input\", KERNEL==\"event*\", ATTRS{id/vendor}==\"%1\", TAG+=\"uaccess\"\n"
        "with: sudo install -m 644 71-vexlo-input.rules /etc/udev/rules.d/ && "
        "sudo udevadm control --reload && sudo udevadm trigger; then reconnect the mouse.")
        .arg(QString::asprintf("%04x", static_cast<unsigned>(VX_VENDOR_ID)));
}

bool VXInputAccess::isProcessTrusted(bool prompt)
{
    if (customCheck())
        return customCheck()(prompt);
    const bool trusted = x11WithXTest() || evdevAccess();
    static bool noticeShown = false;
    if (!trusted && prompt && !noticeShown) {
        noticeShown = true;
        QTextStream(stderr) << accessNotice() << Qt::endl;
    }
    return trusted;
}

void VXInputAccess::setCheck(Check check)
{
    customCheck() = std::move(check);
}
