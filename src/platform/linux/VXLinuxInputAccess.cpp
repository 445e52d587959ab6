#include "platform/linux/VXLinuxInputAccess.h"

#include "platform/linux/VXX11Connection.h"

#include <QDir>
#include <QTextStream>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

bool VXLinuxInputAccess::x11WithXTest()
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
