#pragma once
// A Vexlo mouse simulated by umockdev: the USB receiver with its hid interface, the evdev node
// (whose ioctls an in-process handler answers as libevdev expects of a five-button mouse with
// two wheels) and the writing of input events to it. Only for programs run under
// umockdev-wrapper; include before any Qt header.
#include <umockdev.h>

#include <QByteArray>
#include <QString>

#include <linux/input.h>

#include <algorithm>
#include <atomic>
#include "support/HidDescriptors.h"

#include <cstring>
#include <unistd.h>
#include <vector>

namespace vxsim {

using vxtest::kMouseDescriptor;
// A keyboard collection (usage page 1, usage 6).
inline const unsigned char kKeyboardDescriptor[] = {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x07, 0x19, 0xE0,
                                                    0x29, 0xE7, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x08,
                                                    0x81, 0x02, 0xC0};

// EVIOCGRAB requests seen by the handler (grab and release alike).
inline std::atomic<int> g_grabs{0};

inline void setBit(unsigned char *bits, int n)
{
    bits[n / 8] |= static_cast<unsigned char>(1u << (n % 8));
}

// Answers libevdev's questions about a five-button mouse with two wheels. Runs on umockdev's
// own thread.
inline gboolean answerEvdev(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer)
{
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    if (_IOC_TYPE(request) != 'E') {
        umockdev_ioctl_client_complete(client, -1, ENOTTY);
        return TRUE;
    }
    const unsigned nr = _IOC_NR(request);
    const size_t size = _IOC_SIZE(request);
    UMockdevIoctlData *arg = umockdev_ioctl_client_get_arg(client);
    std::vector<unsigned char> out(size, 0);
    long result = 0;
    if (nr >= 0x20 && nr < 0x20 + EV_CNT && _IOC_DIR(request) == _IOC_READ) { // EVIOCGBIT
        const int type = nr - 0x20;
        if (type == 0) {
            for (int t : {EV_SYN, EV_KEY, EV_REL})
                setBit(out.data(), t);
        } else if (type == EV_KEY) {
            for (int b = BTN_LEFT; b <= BTN_EXTRA; ++b)
                setBit(out.data(), b);
        } else if (type == EV_REL) {
            for (int r : {REL_X, REL_Y, REL_WHEEL, REL_HWHEEL})
                setBit(out.data(), r);
        }
        result = static_cast<long>(size);
    } else if (nr == 0x06) { // EVIOCGNAME
        const char name[] = "Vexlo Mouse";
        memcpy(out.data(), name, std::min(size, sizeof name));
        result = static_cast<long>(std::min(size, sizeof name));
    } else if (nr == 0x07 || nr == 0x08) { // EVIOCGPHYS, EVIOCGUNIQ
        umockdev_ioctl_client_complete(client, -1, ENOENT);
        return TRUE;
    } else if (nr == 0x02) { // EVIOCGID
        input_id id{BUS_USB, VX_VENDOR_ID, 0x2014, 1};
        memcpy(out.data(), &id, std::min(size, sizeof id));
    } else if (nr == 0x01) { // EVIOCGVERSION
        int version = EV_VERSION;
        memcpy(out.data(), &version, std::min(size, sizeof version));
    } else if (nr == 0x90) { // EVIOCGRAB
        ++g_grabs;
    } else if (_IOC_DIR(request) & _IOC_READ) {
        result = static_cast<long>(size); // key, led, switch and property states: all clear
    }
    if (size > 0 && (_IOC_DIR(request) & _IOC_READ)) {
        GError *error = nullptr;
        UMockdevIoctlData *data = umockdev_ioctl_data_resolve(arg, 0, size, &error);
        if (!data) {
            g_clear_error(&error);
            umockdev_ioctl_client_complete(client, -1, EFAULT);
            return TRUE;
        }
        umockdev_ioctl_data_update(data, 0, out.data(), static_cast<gint>(size));
    }
    umockdev_ioctl_client_complete(client, result, 0);
    return TRUE;
}

// The testbed with the simulated devices. Other processes started from this one (with its
// environment) see the same devices.
class SimulatedMice
{
public:
    // The testbed before anything asks udev (it sets the environment udev reads).
    SimulatedMice() : tb(umockdev_testbed_new()) {}
    ~SimulatedMice()
    {
        if (ioctl)
            g_object_unref(ioctl);
        g_object_unref(tb);
    }
    SimulatedMice(const SimulatedMice &) = delete;
    SimulatedMice &operator=(const SimulatedMice &) = delete;

    // A USB device and its hid interface; returns the hid syspath.
    // A device plugged in again needs another port and instance (umockdev keeps the names).
    QString addReceiver(quint32 product, const unsigned char *descriptor = kMouseDescriptor,
                        int length = sizeof kMouseDescriptor, const char *instance = "0001", const char *port = "1-2")
    {
        const QByteArray productHex = QByteArray::number(product, 16).rightJustified(4, '0');
        gchar *usb = umockdev_testbed_add_device(tb, "usb", port, nullptr, "idVendor", "3151", "idProduct",
                                                 productHex.constData(), "manufacturer", "Vexlo", "busnum", "1",
                                                 "devpath", "2", "bcdDevice", "0105", nullptr, "DEVTYPE",
                                                 "usb_device", nullptr);
        const QByteArray hidId = QStringLiteral("0003:%1:%2")
                                     .arg(VX_VENDOR_ID, 8, 16, QLatin1Char('0'))
                                     .arg(product, 8, 16, QLatin1Char('0'))
                                     .toUpper()
                                     .toLatin1();
        const QByteArray name = QByteArray("0003:3151:") + productHex.toUpper() + "." + instance;
        const QString hid = addHid(name, usb, hidId, "Vexlo Receiver", descriptor, length);
        g_free(usb);
        return hid;
    }
    QString addHid(const QByteArray &name, const char *parent, const QByteArray &hidId, const char *product,
                   const unsigned char *descriptor, int length)
    {
        gchar *path = umockdev_testbed_add_device(tb, "hid", name.constData(), parent, nullptr, "HID_ID",
                                                  hidId.constData(), "HID_NAME", product, nullptr);
        umockdev_testbed_set_attribute_binary(tb, path, "report_descriptor", const_cast<guint8 *>(descriptor), length);
        // The kernel announces a hid device with its descriptor in place; umockdev announces it
        // before the descriptor is written, so a quick listener may have read none: announce it
        // again once it is whole.
        umockdev_testbed_uevent(tb, path, "change");
        const QString s = QString::fromUtf8(path);
        g_free(path);
        return s;
    }
    // The evdev device of a hid device, /dev/input/event<number>, answered by the in-process
    // handler; later writes go to it. Without withNode udev names the node but there is none
    // to open (as when it may not be read). Returns the input device's syspath; false in *ok
    // when umockdev refused.
    QString addEventNode(const QString &hid, bool withNode = true, bool *ok = nullptr, int number = 5)
    {
        const QString sys = hid.mid(4) + QStringLiteral("/input/input%1/event%1").arg(number);
        node = QStringLiteral("/dev/input/event%1").arg(number);
        const QByteArray record = QStringLiteral("P: %1\n%2E: SUBSYSTEM=input\nE: DEVNAME=%3\n"
                                                 "E: MAJOR=13\nE: MINOR=%4\nA: dev=13:%4\n")
                                      .arg(sys, withNode ? QStringLiteral("N: input/event%1\n").arg(number) : QString(), node)
                                      .arg(64 + number)
                                      .toUtf8();
        GError *error = nullptr;
        bool done = true;
        // The handler listens before the node exists: a program that opens the node the moment
        // it appears must not find the handler's socket half made (umockdev ends it then).
        if (withNode) {
            if (!ioctl) {
                ioctl = umockdev_ioctl_base_new();
                g_signal_connect(ioctl, "handle-ioctl", G_CALLBACK(answerEvdev), nullptr);
            }
            done = umockdev_testbed_attach_ioctl(tb, node.toUtf8().constData(), ioctl, &error);
            g_clear_error(&error);
        }
        done = umockdev_testbed_add_from_string(tb, record.constData(), &error) && done;
        g_clear_error(&error);
        if (ok)
            *ok = done;
        return "/sys" + sys;
    }
    // Writes one input event to the node; false when it could not.
    bool write(int type, int code, int value)
    {
        input_event e{};
        e.type = static_cast<__u16>(type);
        e.code = static_cast<__u16>(code);
        e.value = value;
        const int fd = umockdev_testbed_get_dev_fd(tb, node.toUtf8().constData());
        return fd >= 0 && ::write(fd, &e, sizeof e) == ssize_t(sizeof e);
    }
    // A button pressed and released, each followed by its report's end.
    bool click(int code)
    {
        return write(EV_KEY, code, 1) && write(EV_SYN, SYN_REPORT, 0) && write(EV_KEY, code, 0)
            && write(EV_SYN, SYN_REPORT, 0);
    }
    void remove(const QString &path)
    {
        umockdev_testbed_uevent(tb, path.toUtf8().constData(), "remove");
        umockdev_testbed_remove_device(tb, path.toUtf8().constData());
    }

    UMockdevTestbed *tb = nullptr;
    UMockdevIoctlBase *ioctl = nullptr;
    // The node that write() feeds.
    QString node = QStringLiteral("/dev/input/event5");
};

} // namespace vxsim
