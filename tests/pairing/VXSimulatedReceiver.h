#pragma once
// A Vexlo USB receiver simulated under umockdev. libusb finds it through the simulated sysfs
// and talks to it through its real usbfs code; an in-process ioctl handler plays the kernel:
// it answers the control transfers like the receiver's firmware, plays the HID driver of
// interface 0 (detach and re-attach) and records everything it was asked.
#include <umockdev.h> // before any Qt header

#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace vxtest {

// One control transfer as the receiver saw it: the setup packet and, for requests to the
// receiver, the data that came with it.
struct UsbControlRequest {
    uint8_t requestType = 0;
    uint8_t request = 0;
    uint16_t value = 0;
    uint16_t index = 0;
    uint16_t length = 0;
    std::vector<uint8_t> data;
    bool operator==(const UsbControlRequest &) const = default;
};

inline void PrintTo(const UsbControlRequest &r, std::ostream *os)
{
    char text[64];
    std::snprintf(text, sizeof text, "{%02X %02X %04X %04X len %u:", r.requestType, r.request, r.value, r.index,
                  unsigned(r.length));
    *os << text;
    for (uint8_t b : r.data) {
        std::snprintf(text, sizeof text, " %02X", b);
        *os << text;
    }
    *os << "}";
}

class SimulatedReceiver
{
public:
    static constexpr int kNever = INT_MAX;
    static constexpr const char *kNode = "/dev/bus/usb/001/002";

    SimulatedReceiver()
    {
        // The testbed comes first: it sets up the mocked /sys and /dev for libudev and libusb.
        m_testbed = umockdev_testbed_new();
        m_handler = umockdev_ioctl_base_new();
        g_signal_connect(m_handler, "handle-ioctl", G_CALLBACK(&SimulatedReceiver::onIoctl), this);
    }
    ~SimulatedReceiver()
    {
        for (UMockdevIoctlData *urb : m_completed)
            umockdev_ioctl_data_unref(urb);
        for (UMockdevIoctlData *urb : m_held)
            umockdev_ioctl_data_unref(urb);
        g_object_unref(m_testbed);
        g_object_unref(m_handler);
    }
    SimulatedReceiver(const SimulatedReceiver &) = delete;
    SimulatedReceiver &operator=(const SimulatedReceiver &) = delete;

    // Adds the receiver on bus 1, address 2. activeConfiguration is the text of sysfs'
    // bConfigurationValue ("" = unconfigured).
    bool plugIn(uint16_t vendor, uint16_t product, const std::string &activeConfiguration = "1")
    {
        GError *error = nullptr;
        if (!umockdev_testbed_attach_ioctl(m_testbed, kNode, m_handler, &error)) {
            g_clear_error(&error);
            return false;
        }
        char ids[64];
        std::snprintf(ids, sizeof ids, "A: idVendor=%04x\\n\nA: idProduct=%04x\\n\n", vendor, product);
        const std::string description = std::string("P: /devices/pci0000:00/0000:00:14.0/usb1/1-1\n"
                                                     "N: bus/usb/001/002\n"
                                                     "E: SUBSYSTEM=usb\n"
                                                     "E: DEVTYPE=usb_device\n"
                                                     "E: DRIVER=usb\n"
                                                     "E: BUSNUM=001\n"
                                                     "E: DEVNUM=002\n"
                                                     "E: DEVNAME=/dev/bus/usb/001/002\n"
                                                     "A: busnum=1\\n\n"
                                                     "A: devnum=2\\n\n"
                                                     "A: speed=12\\n\n")
            + ids + "A: bConfigurationValue=" + activeConfiguration + "\\n\n" + "H: descriptors="
            + descriptorsHex(vendor, product) + "\n";
        const bool added = umockdev_testbed_add_from_string(m_testbed, description.c_str(), &error);
        g_clear_error(&error);
        return added;
    }

    // The testbed's file that stands for the receiver's device node.
    std::string nodeFile() const
    {
        gchar *root = umockdev_testbed_get_root_dir(m_testbed);
        std::string path = std::string(root) + kNode;
        g_free(root);
        return path;
    }
    // The testbed, for the devices a test adds beside the receiver (its hid interface).
    UMockdevTestbed *testbed() const { return m_testbed; }
    std::string rootDir() const
    {
        gchar *root = umockdev_testbed_get_root_dir(m_testbed);
        std::string path(root);
        g_free(root);
        return path;
    }

    // The firmware: "in pairing mode" from the n-th enter request on, "paired" from the
    // m-th state request on; with failing transfers every control transfer stalls.
    void setPairingModeAtAttempt(int n) { std::lock_guard lock(m_mutex); m_pairingModeAt = n; }
    void setPairedAtPoll(int m) { std::lock_guard lock(m_mutex); m_pairedAt = m; }
    void setFailTransfers(bool fail) { std::lock_guard lock(m_mutex); m_failTransfers = fail; }
    // While held, control transfers are taken but not answered (their URBs wait); releasing
    // answers them in order.
    void setHoldReplies(bool hold)
    {
        std::lock_guard lock(m_mutex);
        m_hold = hold;
        if (!hold) {
            for (UMockdevIoctlData *urb : m_held)
                m_completed.push_back(urb);
            m_held.clear();
        }
    }
    // Selecting the configuration and claiming interface 0 answer "busy".
    void setRefuseConfigurationAndClaim(bool refuse) { std::lock_guard lock(m_mutex); m_refuse = refuse; }

    std::vector<UsbControlRequest> requests() const { std::lock_guard lock(m_mutex); return m_requests; }
    // Everything else the receiver was asked, in order: "claim 0", "release 0",
    // "detach 0", "attach 0", "configure 1", "unknown 0x…".
    std::vector<std::string> events() const { std::lock_guard lock(m_mutex); return m_events; }
    bool kernelDriverAttached() const { std::lock_guard lock(m_mutex); return m_driverAttached; }
    int enterRequests() const { std::lock_guard lock(m_mutex); return m_enterRequests; }
    int stateRequests() const { std::lock_guard lock(m_mutex); return m_stateRequests; }

private:
    static std::string descriptorsHex(uint16_t vendor, uint16_t product)
    {
        const uint8_t bytes[] = {
            // device: USB 2.0, 64-byte control endpoint, one configuration
            0x12, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x40, uint8_t(vendor), uint8_t(vendor >> 8), uint8_t(product),
            uint8_t(product >> 8), 0x00, 0x01, 0x01, 0x02, 0x00, 0x01,
            // configuration 1 with one interface
            0x09, 0x02, 0x22, 0x00, 0x01, 0x01, 0x00, 0xA0, 0x32,
            // interface 0: HID boot mouse, one endpoint
            0x09, 0x04, 0x00, 0x00, 0x01, 0x03, 0x01, 0x02, 0x00,
            // HID descriptor
            0x09, 0x21, 0x11, 0x01, 0x00, 0x01, 0x22, 0x40, 0x00,
            // interrupt IN endpoint 1
            0x07, 0x05, 0x81, 0x03, 0x08, 0x00, 0x0A};
        std::string hex;
        char two[3];
        for (uint8_t b : bytes) {
            std::snprintf(two, sizeof two, "%02x", b);
            hex += two;
        }
        return hex;
    }

    static gboolean onIoctl(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer self)
    {
        return static_cast<SimulatedReceiver *>(self)->handle(client);
    }

    template <typename T>
    static T *resolve(UMockdevIoctlData *arg, UMockdevIoctlData **holder)
    {
        *holder = umockdev_ioctl_data_resolve(arg, 0, sizeof(T), nullptr);
        return *holder ? reinterpret_cast<T *>((*holder)->data) : nullptr;
    }

    // Runs on umockdev's thread.
    gboolean handle(UMockdevIoctlClient *client)
    {
        const unsigned long request = umockdev_ioctl_client_get_request(client);
        UMockdevIoctlData *arg = umockdev_ioctl_client_get_arg(client);
        UMockdevIoctlData *data = nullptr;
        long result = 0;
        int error = 0;
        std::lock_guard lock(m_mutex);

        switch (request) {
        case USBDEVFS_GET_CAPABILITIES:
            if (auto *caps = resolve<uint32_t>(arg, &data))
                *caps = 0;
            break;
        case USBDEVFS_GETDRIVER: {
            auto *driver = resolve<usbdevfs_getdriver>(arg, &data);
            if (driver && driver->interface == 0 && m_driverAttached)
                std::strcpy(driver->driver, "usbhid");
            else
                result = -1, error = ENODATA;
            break;
        }
        case USBDEVFS_IOCTL: {
            auto *command = resolve<usbdevfs_ioctl>(arg, &data);
            const bool toInterface0 = command && command->ifno == 0;
            if (toInterface0 && command->ioctl_code == int(USBDEVFS_DISCONNECT) && m_driverAttached) {
                m_driverAttached = false;
                m_events.push_back("detach 0");
            } else if (toInterface0 && command->ioctl_code == int(USBDEVFS_CONNECT) && !m_driverAttached
                       && !m_claimed) {
                m_driverAttached = true;
                m_events.push_back("attach 0");
                result = 1; // like the kernel: a driver was bound
            } else {
                result = -1, error = toInterface0 ? EBUSY : ENODATA;
            }
            break;
        }
        case USBDEVFS_CLAIMINTERFACE:
        case USBDEVFS_RELEASEINTERFACE: {
            const bool claim = request == USBDEVFS_CLAIMINTERFACE;
            auto *interface = resolve<unsigned int>(arg, &data);
            const unsigned int number = interface ? *interface : 99;
            m_events.push_back(std::string(claim ? "claim " : "release ") + std::to_string(number));
            // The HID driver holds the interface until it is detached.
            if (number != 0 || (claim && (m_driverAttached || m_refuse)) || (!claim && !m_claimed))
                result = -1, error = claim ? EBUSY : EINVAL;
            else
                m_claimed = claim;
            break;
        }
        case USBDEVFS_SETCONFIGURATION: {
            auto *value = resolve<unsigned int>(arg, &data);
            m_events.push_back("configure " + std::to_string(value ? *value : 999));
            if (m_refuse)
                result = -1, error = EBUSY;
            break;
        }
        case USBDEVFS_SUBMITURB:
            submit(arg, &result, &error);
            break;
        case USBDEVFS_REAPURB:
        case USBDEVFS_REAPURBNDELAY:
            if (m_completed.empty()) {
                result = -1, error = EAGAIN;
            } else {
                UMockdevIoctlData *urb = m_completed.front();
                m_completed.pop_front();
                data = umockdev_ioctl_data_resolve(arg, 0, sizeof(void *), nullptr);
                if (data)
                    umockdev_ioctl_data_set_ptr(data, 0, urb);
                umockdev_ioctl_data_unref(urb);
            }
            break;
        default: {
            char text[32];
            std::snprintf(text, sizeof text, "unknown 0x%lx", request);
            m_events.push_back(text);
            result = -1, error = ENOTTY;
        }
        }
        umockdev_ioctl_client_complete(client, result, error);
        if (data)
            umockdev_ioctl_data_unref(data);
        return TRUE;
    }

    // A control transfer: the setup packet leads the buffer. The URB is completed at once and
    // waits to be reaped.
    void submit(UMockdevIoctlData *arg, long *result, int *error)
    {
        UMockdevIoctlData *urbData = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), nullptr);
        auto *urb = urbData ? reinterpret_cast<usbdevfs_urb *>(urbData->data) : nullptr;
        if (!urb || urb->type != USBDEVFS_URB_TYPE_CONTROL || urb->buffer_length < 8) {
            if (urbData)
                umockdev_ioctl_data_unref(urbData);
            *result = -1, *error = EINVAL;
            return;
        }
        UMockdevIoctlData *bufferData =
            umockdev_ioctl_data_resolve(urbData, offsetof(usbdevfs_urb, buffer), size_t(urb->buffer_length), nullptr);
        uint8_t *buffer = bufferData->data;

        UsbControlRequest r;
        r.requestType = buffer[0];
        r.request = buffer[1];
        r.value = uint16_t(buffer[2] | buffer[3] << 8);
        r.index = uint16_t(buffer[4] | buffer[5] << 8);
        r.length = uint16_t(buffer[6] | buffer[7] << 8);
        const bool toDevice = (r.requestType & 0x80) == 0;
        if (toDevice)
            r.data.assign(buffer + 8, buffer + 8 + std::min<int>(r.length, urb->buffer_length - 8));
        m_requests.push_back(r);

        urb->actual_length = 0;
        urb->status = 0;
        if (m_failTransfers) {
            urb->status = -EPIPE;
        } else if (toDevice) {
            if (r.data == std::vector<uint8_t>{0xA0, 0x81, 0x01})
                ++m_enterRequests;
            else if (r.data == std::vector<uint8_t>{0xA1, 0x01})
                ++m_stateRequests;
            urb->actual_length = r.length;
        } else if (r.requestType == 0xA1 && r.request == 0x01 && r.value == 0x01BA && r.length >= 2) {
            buffer[8] = m_enterRequests >= m_pairingModeAt ? 1 : 0;
            buffer[9] = m_stateRequests >= m_pairedAt ? 1 : 0;
            urb->actual_length = 2;
        } else {
            urb->status = -EPIPE;
        }
        (m_hold ? m_held : m_completed).push_back(urbData);
        umockdev_ioctl_data_unref(bufferData);
        (void)result;
        (void)error;
    }

    UMockdevTestbed *m_testbed = nullptr;
    UMockdevIoctlBase *m_handler = nullptr;
    mutable std::mutex m_mutex;
    std::vector<UsbControlRequest> m_requests;
    std::vector<std::string> m_events;
    std::deque<UMockdevIoctlData *> m_completed;
    std::deque<UMockdevIoctlData *> m_held;
    bool m_hold = false;
    bool m_driverAttached = true;
    bool m_claimed = false;
    int m_pairingModeAt = 1;
    int m_pairedAt = 1;
    bool m_failTransfers = false;
    bool m_refuse = false;
    int m_enterRequests = 0;
    int m_stateRequests = 0;
};

} // namespace vxtest
