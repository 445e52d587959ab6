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
    // One call at a time, in the order asked.
    m_worker.setMaxThreadCount(1);
}

VXLibusbReceiverLink::~VXLibusbReceiverLink()
{
    close(QByteArray(), {});
    // The receiver must be back with its driver before the process may end.
    m_worker.waitForDone();
}

template <typename Result>
void VXLibusbReceiverLink::onWorker(std::function<Result()> work, std::function<void(Result)> done, WhenStale stale)
{
    const quint64 generation = m_generation.load();
    m_worker.start([this, work = std::move(work), done = std::move(done), generation, stale]() {
        if (stale == WhenStale::Skip && generation != m_generation.load())
            return;
        Result result = work();
        // The link waits for its worker before it goes, so m_mainThread is still there.
        QMetaObject::invokeMethod(
            &m_mainThread,
            [this, result = std::move(result), done, generation, stale]() {
                if ((stale == WhenStale::RunAndDeliver || generation == m_generation.load()) && done)
                    done(result);
            },
            Qt::QueuedConnection);
    });
}

void VXLibusbReceiverLink::open(quint16 vendorID, quint16 productID, std::function<void()> done)
{
    close(QByteArray(), {});
    m_accessDenied = false;
    const quint64 generation = m_generation.load();
    onWorker<OpenResult>([this, vendorID, productID, generation]() { return openDevice(vendorID, productID, generation); },
                         [this, done = std::move(done)](OpenResult result) {
                             m_open = result.open;
                             m_accessDenied = result.accessDenied;
                             if (done)
                                 done();
                             if (result.claimed)
                                 VXLog(VXLogMatchCode, "打开设备成功");
                         },
                         WhenStale::RunSilently);
}

// On the worker.
VXLibusbReceiverLink::OpenResult VXLibusbReceiverLink::openDevice(quint16 vendorID, quint16 productID, quint64 generation)
{
    OpenResult result;
    libusb_context *context = nullptr;
    const int initResult = libusb_init(&context);
    if (initResult < 0) {
        VXLog(VXLogMatchCode, "libusb_init %d", initResult);
        return result;
    }
    libusb_device **list = nullptr;
    const ssize_t count = libusb_get_device_list(context, &list);
    if (count < 0) {
        VXLog(VXLogMatchCode, "libusb_get_device_list %zd", count);
        libusb_exit(context);
        return result;
    }
    int openError = LIBUSB_SUCCESS;
    libusb_device_handle *handle = openByIds(list, count, vendorID, productID, &openError);
    libusb_free_device_list(list, 1);
    result.accessDenied = openError == LIBUSB_ERROR_ACCESS;
    if (!handle) {
        VXLog(VXLogMatchCode, "打开设备失败");
        libusb_exit(context);
        return result;
    }
    m_device.context = context;
    m_device.handle = handle;
    result.open = true;

    if (libusb_kernel_driver_active(handle, kInterface) == 1) {
        VXLog(VXLogMatchCode, "Kernel Driver Active");
        const int ret = libusb_detach_kernel_driver(handle, kInterface);
        VXLog(VXLogMatchCode, "Kernel Driver Detached! %d", ret);
        m_device.kernelDriverDetached = ret == LIBUSB_SUCCESS;
    }
    selectConfiguration(handle);
    // Closed meanwhile: nothing to claim, the close that follows gives the receiver back.
    if (generation != m_generation.load())
        return result;
    const int ret = libusb_claim_interface(handle, kInterface);
    if (ret < 0) {
        VXLog(VXLogMatchCode, "Cannot Claim Interface  %d %s", ret, libusb_error_name(ret));
    } else {
        m_device.interfaceClaimed = true;
        result.claimed = true;
    }
    return result;
}

void VXLibusbReceiverLink::setReport(const QByteArray &data, std::function<void(int)> done)
{
    if (!m_open)
        return;
    onWorker<int>(
        [this, data]() { return m_device.handle ? sendReport(m_device.handle, data) : int(LIBUSB_ERROR_NO_DEVICE); },
        std::move(done), WhenStale::Skip);
}

void VXLibusbReceiverLink::getReport(std::function<void(QByteArray)> done)
{
    if (!m_open) {
        if (done)
            done(QByteArray(2, '\0'));
        return;
    }
    onWorker<QByteArray>(
        [this]() {
            // Cleared first, so that a failed or short read counts as "not yet".
            unsigned char buffer[2] = {0, 0};
            if (m_device.handle)
                libusb_control_transfer(m_device.handle, kInterfaceToHost, kGetReport, kInputReport, kInterface, buffer,
                                        2, kTimeoutMs);
            return QByteArray(reinterpret_cast<const char *>(buffer), 2);
        },
        std::move(done), WhenStale::Skip);
}

void VXLibusbReceiverLink::close(const QByteArray &lastReport, std::function<void(std::optional<int>)> done)
{
    // Transfers not yet started are skipped and no earlier completion runs any more.
    ++m_generation;
    m_open = false;
    onWorker<std::optional<int>>([this, lastReport]() { return closeDevice(m_device, lastReport); }, std::move(done),
                                 WhenStale::RunAndDeliver);
}

// On the worker, after the transfer that was under way.
std::optional<int> VXLibusbReceiverLink::closeDevice(Device &device, const QByteArray &lastReport)
{
    std::optional<int> lastResult;
    if (device.handle) {
        if (!lastReport.isEmpty())
            lastResult = sendReport(device.handle, lastReport);
        if (device.interfaceClaimed)
            libusb_release_interface(device.handle, kInterface);
        // Gives the receiver back to its driver so that it keeps working as a mouse.
        if (device.kernelDriverDetached) {
            const int ret = libusb_attach_kernel_driver(device.handle, kInterface);
            VXLog(VXLogMatchCode, "Kernel Driver Attached! %d", ret);
        }
        libusb_close(device.handle);
    }
    if (device.context)
        libusb_exit(device.context);
    device = Device();
    return lastResult;
}
