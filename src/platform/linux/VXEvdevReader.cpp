#include "platform/linux/VXEvdevReader.h"

#include "platform/linux/VXEvdevGrabHub.h"

#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
bool hungUp(int fd)
{
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0)
        return false;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL))
        return true;
    // Readable with zero bytes is end-of-file.
    char byte;
    return (p.revents & POLLIN) && ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}
} // namespace

VXEvdevReader::VXEvdevReader(const QString &devnode, ValueCallback onValue, GoneCallback onGone)
    : m_devnode(devnode), m_onValue(std::move(onValue)), m_onGone(std::move(onGone))
{
    m_fd = ::open(devnode.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return;
    if (libevdev_new_from_fd(m_fd, &m_dev) < 0) {
        m_dev = nullptr;
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this]() { readAvailable(); });
    VXEvdevGrabHub::addReader(this);
    updateGrab();
}

VXEvdevReader::~VXEvdevReader()
{
    close();
}

void VXEvdevReader::close()
{
    VXEvdevGrabHub::removeReader(this);
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    if (m_uinput) {
        libevdev_uinput_destroy(m_uinput);
        m_uinput = nullptr;
    }
    if (m_dev) {
        libevdev_free(m_dev);
        m_dev = nullptr;
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void VXEvdevReader::updateGrab()
{
    if (!m_dev)
        return;
    const bool want = static_cast<bool>(VXEvdevGrabHub::filter());
    if (want && !m_uinput) {
        // Grab only once the forwarder exists: a grabbed mouse without one would be dead.
        libevdev_uinput *uinput = nullptr;
        if (libevdev_uinput_create_from_device(m_dev, LIBEVDEV_UINPUT_OPEN_MANAGED, &uinput) != 0)
            return;
        if (libevdev_grab(m_dev, LIBEVDEV_GRAB) != 0) {
            libevdev_uinput_destroy(uinput);
            return;
        }
        m_uinput = uinput;
    } else if (!want && m_uinput) {
        libevdev_grab(m_dev, LIBEVDEV_UNGRAB);
        libevdev_uinput_destroy(m_uinput);
        m_uinput = nullptr;
    }
}

bool VXEvdevReader::valueForEvent(unsigned type, unsigned code, int value, VXHIDValue *out)
{
    if (type == EV_KEY) {
        // Autorepeat (2) is not a button state.
        if (code < BTN_LEFT || code > BTN_EXTRA || value > 1)
            return false;
        *out = VXHIDValue{9, code - BTN_LEFT + 1, value};
        return true;
    }
    if (type == EV_REL) {
        switch (code) {
        case REL_X: *out = VXHIDValue{1, 0x30, value}; return true;
        case REL_Y: *out = VXHIDValue{1, 0x31, value}; return true;
        case REL_WHEEL: *out = VXHIDValue{1, 0x38, value}; return true;
        case REL_HWHEEL: *out = VXHIDValue{0x0C, 0x238, value}; return true;
        default: return false;
        }
    }
    return false;
}

void VXEvdevReader::handleEvent(unsigned type, unsigned code, int value)
{
    VXHIDValue v;
    if (valueForEvent(type, code, value, &v) && m_onValue)
        m_onValue(v);
    if (!m_uinput || !m_dev)
        return;
    if (type == EV_KEY && (code == BTN_MIDDLE || code == BTN_SIDE || code == BTN_EXTRA) && value <= 1) {
        const VXMouseTapEvent e{value ? VXOtherMouseDown : VXOtherMouseUp,
                                code == BTN_MIDDLE ? 2 : (code == BTN_SIDE ? 3 : 4)};
        const VXMouseEventTap::Callback &filter = VXEvdevGrabHub::filter();
        if (filter && filter(e))
            return;
    }
    libevdev_uinput_write_event(m_uinput, type, code, value);
}

void VXEvdevReader::readAvailable()
{
    if (!m_dev)
        return;
    // Keep this object alive while callbacks run; they may end the device.
    QPointer<VXEvdevReader> self(this);
    input_event ev;
    int handled = 0;
    for (;;) {
        int rc = libevdev_next_event(m_dev, LIBEVDEV_READ_FLAG_NORMAL, &ev);
        if (rc == LIBEVDEV_READ_STATUS_SYNC) {
            // Events were dropped by the kernel; skip the resynchronisation frames.
            while (rc == LIBEVDEV_READ_STATUS_SYNC && m_dev)
                rc = libevdev_next_event(m_dev, LIBEVDEV_READ_FLAG_SYNC, &ev);
            continue;
        }
        if (rc == -EAGAIN) {
            // Readable yet nothing to read: the other end hung up (a node that reports
            // end-of-file instead of ENODEV); without this the notifier would spin.
            if (handled == 0 && hungUp(m_fd))
                rc = -ENODEV;
            else
                return;
        }
        if (rc != LIBEVDEV_READ_STATUS_SUCCESS) {
            // The node went away (or broke) mid-read: report it once, as a removal.
            close();
            if (m_onGone)
                m_onGone();
            return;
        }
        ++handled;
        handleEvent(ev.type, ev.code, ev.value);
        if (!self || !m_dev)
            return;
    }
}
