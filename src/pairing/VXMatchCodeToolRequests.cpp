// The vendor HID requests of the pairing, all on interface 0 with report 0xBA.
#include "pairing/VXMatchCodeTool.h"

#include "util/VXLog.h"

#include <libusb.h>

#include <cstring>

namespace {
// Class requests addressed to an interface: host to device, and device to host.
constexpr uint8_t kHostToInterface = 0x21;
constexpr uint8_t kInterfaceToHost = 0xA1;
constexpr uint8_t kSetReport = 0x09;
constexpr uint8_t kGetReport = 0x01;
constexpr uint16_t kOutputReport = 0x02BA;
constexpr uint16_t kInputReport = 0x01BA;
constexpr uint16_t kInterface = 0;
constexpr unsigned kTimeoutMs = 1000;
} // namespace

void VXMatchCodeTool::sendSetReport(const char *logFormat, const unsigned char *data, int length)
{
    if (!m_dev_handle)
        return;
    unsigned char buffer[8];
    std::memcpy(buffer, data, static_cast<size_t>(length));
    const int ret = libusb_control_transfer(m_dev_handle, kHostToInterface, kSetReport, kOutputReport, kInterface,
                                            buffer, static_cast<uint16_t>(length), kTimeoutMs);
    VXLog(VXLogMatchCode, logFormat, ret);
}

void VXMatchCodeTool::startMatchCode()
{
    static const unsigned char data[] = {0xA0, 0x81, 0x01};
    sendSetReport("startMatchCode ret %d", data, sizeof data);
}

void VXMatchCodeTool::exitMatchCode()
{
    static const unsigned char data[] = {0xA1, 0x84};
    sendSetReport("exit match code ret %d", data, sizeof data);
}

void VXMatchCodeTool::getMatchCodeState()
{
    static const unsigned char data[] = {0xA1, 0x01};
    sendSetReport("getMatchCodeState ret %d", data, sizeof data);
}

void VXMatchCodeTool::getReport(unsigned char *buffer)
{
    if (!buffer)
        return;
    // Cleared first, so that a failed or short read counts as "not yet".
    buffer[0] = 0;
    buffer[1] = 0;
    if (!m_dev_handle)
        return;
    libusb_control_transfer(m_dev_handle, kInterfaceToHost, kGetReport, kInputReport, kInterface, buffer, 2, kTimeoutMs);
}
