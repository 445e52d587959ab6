#include "platform/linux/VXEvdevReader.h"

#include "platform/linux/VXEvdevGrabHub.h"

#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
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
    const QByteArray path = devnode.toLocal8Bit();
    // udev may name a node before it is made (or after it went): stat tells without an open,
    // and a failed open of a device path is not free everywhere (umockdev's test bed keeps a
    // socket for each one).
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return;
    m_fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
    constexpr size_t kEventSize = sizeof(input_event);
    bool readAny = false;
    for (;;) {
        // The node is read here rather than through libevdev: a stream that hands over part of
        // an event (a pty standing in for the node splits at its 4 KiB buffer) must keep the
        // part for the next read, where libevdev drops the whole read and loses step for good.
        const ssize_t n = ::read(m_fd, m_buffer + m_buffered, sizeof m_buffer - m_buffered);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            // Readable yet nothing to read: the other end hung up (a node that reports
            // end-of-file instead of ENODEV); without this the notifier would spin.
            if (readAny || !hungUp(m_fd))
                return;
        }
        if (n <= 0) {
            // The node went away (or broke) mid-read: report it once, as a removal.
            close();
            if (m_onGone)
                m_onGone();
            return;
        }
        readAny = true;
        m_buffered += static_cast<size_t>(n);
        const size_t whole = m_buffered / kEventSize;
        for (size_t i = 0; i < whole; ++i) {
            input_event ev;
            std::memcpy(&ev, m_buffer + i * kEventSize, kEventSize);
            takeEvent(ev.type, ev.code, ev.value);
            if (!self || !m_dev)
                return;
        }
        m_buffered -= whole * kEventSize;
        std::memmove(m_buffer, m_buffer + whole * kEventSize, m_buffered);
    }
}

void VXEvdevReader::takeEvent(unsigned type, unsigned code, int value)
{
    // After the kernel dropped events, what follows up to the next report's end is a torn
    // report: it is skipped.
    if (type == EV_SYN && code == SYN_DROPPED) {
        m_skipReport = true;
        return;
    }
    if (m_skipReport) {
        if (type == EV_SYN && code == SYN_REPORT)
            m_skipReport = false;
        return;
    }
    handleEvent(type, code, value);
}
