#include "platform/linux/VXLibusbReceiverLink.h"

#include "util/VXLog.h"

#include <libusb.h>

#include <algorithm>
#include <cstring>

namespace {
constexpr int kInterface = 0;
// Class requests addressed to an interface: host to device, and device to host.
constexpr uint8_t kHostToInterface = 0x21;
constexpr uint8_t kInterfaceToHost = 0xA1;
constexpr uint8_t kSetReport = 0x09;
constexpr uint8_t kGetReport = 0x01;
constexpr uint16_t kOutputReport = 0x02BA;
constexpr uint16_t kInputReport = 0x01BA;
constexpr unsigned kTimeoutMs = 1000;

// Selects the receiver's own configuration unless it is the active one already. Value 0
// would unconfigure the receiver on Linux and leave it unusable as a mouse.
void selectConfiguration(libusb_device_handle *handle)
{
    libusb_config_descriptor *config = nullptr;
    int ret = libusb_get_config_descriptor(libusb_get_device(handle), 0, &config);
    if (ret < 0) {
        VXLog(VXLogMatchCode, "libusb_set_configuration %d %s", ret, libusb_error_name(ret));
        return;
    }
    const int wanted = config->bConfigurationValue;
    libusb_free_config_descriptor(config);

    int active = -1;
    if (libusb_get_configuration(handle, &active) == LIBUSB_SUCCESS && active == wanted)
        return;
    ret = libusb_set_configuration(handle, wanted);
    if (ret < 0)
        VXLog(VXLogMatchCode, "libusb_set_configuration %d %s", ret, libusb_error_name(ret));
}

int sendReport(libusb_device_handle *handle, const QByteArray &data)
{
    unsigned char buffer[64];
    const int length = static_cast<int>(std::min<qsizetype>(data.size(), sizeof buffer));
    std::memcpy(buffer, data.constData(), static_cast<size_t>(length));
    return libusb_control_transfer(handle, kHostToInterface, kSetReport, kOutputReport, kInterface, buffer,
                                   static_cast<uint16_t>(length), kTimeoutMs);
}
// The first device of the list with these identifiers, opened: what libusb's own look-up by
// identifiers does, except that the reason of a failed open is kept.
libusb_device_handle *openByIds(libusb_device **list, ssize_t count, uint16_t vid, uint16_t pid, int *error)
{
    *error = LIBUSB_ERROR_NOT_FOUND;
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(list[i], &descriptor) < 0)
            continue;
        if (descriptor.idVendor != vid || descriptor.idProduct != pid)
            continue;
        libusb_device_handle *handle = nullptr;
        *error = libusb_open(list[i], &handle);
        return *error == LIBUSB_SUCCESS ? handle : nullptr;
    }
    return nullptr;
}
} // namespace

VXLibusbReceiverLink::VXLibusbReceiverLink()
{
    // One transfer at a time, in the order asked.
    m_worker.setMaxThreadCount(1);
}

VXLibusbReceiverLink::~VXLibusbReceiverLink()
{
    close(QByteArray());
}

template <typename Result>
void VXLibusbReceiverLink::offThread(std::function<Result()> work, std::function<void(Result)> done)
{
    const quint64 generation = m_generation;
    m_worker.start([this, work = std::move(work), done = std::move(done), generation]() {
        Result result = work();
        // The link waits for its worker before it goes, so m_mainThread is still there.
        QMetaObject::invokeMethod(
            &m_mainThread,
            [this, result = std::move(result), done, generation]() {
                if (generation == m_generation && done)
                    done(result);
            },
            Qt::QueuedConnection);
    });
}

void VXLibusbReceiverLink::open(quint16 vendorID, quint16 productID, std::function<void()> done)
{
    const auto complete = [&done]() {
        if (done)
            done();
    };
    close(QByteArray());

    libusb_context *context = nullptr;
    const int initResult = libusb_init(&context);
    if (initResult < 0) {
        VXLog(VXLogMatchCode, "libusb_init %d", initResult);
        complete();
        return;
    }
    libusb_device **list = nullptr;
    const ssize_t count = libusb_get_device_list(context, &list);
    if (count < 0) {
        VXLog(VXLogMatchCode, "libusb_get_device_list %zd", count);
        libusb_exit(context);
        complete();
        return;
    }
    int openError = LIBUSB_SUCCESS;
    m_handle = openByIds(list, count, vendorID, productID, &openError);
    libusb_free_device_list(list, 1);
    m_accessDenied = openError == LIBUSB_ERROR_ACCESS;
    if (!m_handle) {
        VXLog(VXLogMatchCode, "打开设备失败");
        libusb_exit(context);
        complete();
        return;
    }
    m_context = context;

    if (libusb_kernel_driver_active(m_handle, kInterface) == 1) {
        VXLog(VXLogMatchCode, "Kernel Driver Active");
        const int ret = libusb_detach_kernel_driver(m_handle, kInterface);
        VXLog(VXLogMatchCode, "Kernel Driver Detached! %d", ret);
        m_kernelDriverDetached = ret == LIBUSB_SUCCESS;
    }

    // Selecting a configuration can take a while on the bus; the claim waits for it.
    libusb_device_handle *handle = m_handle;
    offThread<bool>(
        [handle]() {
            selectConfiguration(handle);
            return true;
        },
        [this, done](bool) {
            const int ret = libusb_claim_interface(m_handle, kInterface);
            if (ret < 0) {
                VXLog(VXLogMatchCode, "Cannot Claim Interface  %d %s", ret, libusb_error_name(ret));
            } else {
                m_interfaceClaimed = true;
            }
            if (done)
                done();
            if (ret >= 0)
                VXLog(VXLogMatchCode, "打开设备成功");
        });
}

void VXLibusbReceiverLink::setReport(const QByteArray &data, std::function<void(int)> done)
{
    if (!m_handle)
        return;
    libusb_device_handle *handle = m_handle;
    offThread<int>([handle, data]() { return sendReport(handle, data); }, std::move(done));
}

void VXLibusbReceiverLink::getReport(std::function<void(QByteArray)> done)
{
    if (!m_handle) {
        if (done)
            done(QByteArray(2, '\0'));
        return;
    }
    libusb_device_handle *handle = m_handle;
    offThread<QByteArray>(
        [handle]() {
            // Cleared first, so that a failed or short read counts as "not yet".
            unsigned char buffer[2] = {0, 0};
            libusb_control_transfer(handle, kInterfaceToHost, kGetReport, kInputReport, kInterface, buffer, 2,
                                    kTimeoutMs);
            return QByteArray(reinterpret_cast<const char *>(buffer), 2);
        },
        std::move(done));
}

std::optional<int> VXLibusbReceiverLink::close(const QByteArray &lastReport)
{
    ++m_generation;
    // What has not started yet is dropped; a transfer under way still uses the handle.
    m_worker.clear();
    m_worker.waitForDone();
    std::optional<int> lastResult;
    if (m_handle) {
        if (!lastReport.isEmpty())
            lastResult = sendReport(m_handle, lastReport);
        if (m_interfaceClaimed)
            libusb_release_interface(m_handle, kInterface);
        // Gives the receiver back to its driver so that it keeps working as a mouse.
        if (m_kernelDriverDetached) {
            const int ret = libusb_attach_kernel_driver(m_handle, kInterface);
            VXLog(VXLogMatchCode, "Kernel Driver Attached! %d", ret);
        }
        libusb_close(m_handle);
        m_handle = nullptr;
    }
    if (m_context) {
        libusb_exit(m_context);
        m_context = nullptr;
    }
    m_interfaceClaimed = false;
    m_kernelDriverDetached = false;
    return lastResult;
}
