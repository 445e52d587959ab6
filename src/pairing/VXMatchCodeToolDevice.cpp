// Opening and closing the receiver.
#include "pairing/VXMatchCodeTool.h"

#include "util/VXLog.h"

#include <QtConcurrent/QtConcurrentRun>

#include <libusb.h>

namespace {
constexpr int kInterface = 0;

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
// The first device of the list with these identifiers, opened; what libusb's own look-up by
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

void VXMatchCodeTool::openDevVid(int vid, int pid, std::function<void()> callBack)
{
    const auto complete = [&callBack]() {
        if (callBack)
            callBack();
    };
    closeDevice();
    m_openAccessDenied = false;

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

    m_dev_handle = nullptr;
    int openError = LIBUSB_SUCCESS;
    m_dev_handle = openByIds(list, count, static_cast<uint16_t>(vid), static_cast<uint16_t>(pid), &openError);
    libusb_free_device_list(list, 1);
    if (!m_dev_handle) {
        m_openAccessDenied = openError == LIBUSB_ERROR_ACCESS;
        VXLog(VXLogMatchCode, "打开设备失败");
        libusb_exit(context);
        complete();
        return;
    }
    m_context = context;

    if (libusb_kernel_driver_active(m_dev_handle, kInterface) == 1) {
        VXLog(VXLogMatchCode, "Kernel Driver Active");
        const int ret = libusb_detach_kernel_driver(m_dev_handle, kInterface);
        VXLog(VXLogMatchCode, "Kernel Driver Detached! %d", ret);
        m_kernelDriverDetached = ret == LIBUSB_SUCCESS;
    }

    // Selecting a configuration can take a while on the bus; the claim waits for it.
    const std::uint64_t serial = ++m_openSerial;
    libusb_device_handle *handle = m_dev_handle;
    m_configuring = QtConcurrent::run([handle]() { selectConfiguration(handle); });
    m_configuring.then(this, [this, serial, callBack]() { claimAfterConfiguration(serial, callBack); });
}

void VXMatchCodeTool::claimAfterConfiguration(std::uint64_t openSerial, const std::function<void()> &callBack)
{
    const auto complete = [&callBack]() {
        if (callBack)
            callBack();
    };
    // Closed or replaced while the configuration was being selected.
    if (openSerial != m_openSerial || !m_dev_handle) {
        complete();
        return;
    }
    const int ret = libusb_claim_interface(m_dev_handle, kInterface);
    if (ret < 0) {
        VXLog(VXLogMatchCode, "Cannot Claim Interface  %d %s", ret, libusb_error_name(ret));
        complete();
        return;
    }
    m_interfaceClaimed = true;
    complete();
    VXLog(VXLogMatchCode, "打开设备成功");
}

void VXMatchCodeTool::closeDevice()
{
    // The configuration step may still be using the handle.
    m_configuring.waitForFinished();
    if (m_dev_handle) {
        if (m_interfaceClaimed)
            libusb_release_interface(m_dev_handle, kInterface);
        // Gives the receiver back to its driver so that it keeps working as a mouse.
        if (m_kernelDriverDetached) {
            const int ret = libusb_attach_kernel_driver(m_dev_handle, kInterface);
            VXLog(VXLogMatchCode, "Kernel Driver Attached! %d", ret);
        }
        libusb_close(m_dev_handle);
        m_dev_handle = nullptr;
    }
    if (m_context) {
        libusb_exit(m_context);
        m_context = nullptr;
    }
    m_interfaceClaimed = false;
    m_kernelDriverDetached = false;
}
