// The receiver and its vendor HID requests, all on interface 0 with report 0xBA.
#include "pairing/VXMatchCodeTool.h"

#include "platform/VXReceiverLink.h"
#include "util/TKTimerTool.h"
#include "util/VXLog.h"

namespace {
const unsigned char kExitMatchCode[] = {0xA1, 0x84};
QByteArray bytes(const unsigned char *data, int length)
{
    return QByteArray(reinterpret_cast<const char *>(data), length);
}
} // namespace

void VXMatchCodeTool::openDevVid(int vid, int pid, std::function<void()> callBack)
{
    closeDevice();
    m_openAccessDenied = false;
    // One link for the tool's life: its calls, closes and opens alike, run in the order made.
    if (!m_link)
        m_link = VXReceiverLink::create();
    if (!m_link) {
        VXLog(VXLogMatchCode, "打开设备失败");
        if (callBack)
            callBack();
        return;
    }
    m_link->open(static_cast<quint16>(vid), static_cast<quint16>(pid), [this, callBack = std::move(callBack)]() {
        m_openAccessDenied = m_link && m_link->accessDenied();
        if (callBack)
            callBack();
    });
}

VXReceiverLink *VXMatchCodeTool::dev_handle() const
{
    return m_link && m_link->isOpen() ? m_link.get() : nullptr;
}

void VXMatchCodeTool::closeDevice(std::function<void()> closed)
{
    closeLink(false, std::move(closed));
}

void VXMatchCodeTool::closeLink(bool sendExitReport, std::function<void()> closed)
{
    m_tickBusy = false;
    if (!m_link) {
        if (closed)
            closed();
        return;
    }
    ++m_closing;
    // The exit report goes after the transfer under way, the last thing before the receiver
    // is given back.
    m_link->close(sendExitReport ? bytes(kExitMatchCode, sizeof kExitMatchCode) : QByteArray(),
                  [this, closed = std::move(closed)](std::optional<int> ret) {
                      if (ret)
                          VXLog(VXLogMatchCode, "exit match code ret %d", *ret);
                      --m_closing;
                      if (closed)
                          closed();
                  });
}

void VXMatchCodeTool::sendSetReport(const char *logFormat, const unsigned char *data, int length)
{
    if (!dev_handle())
        return;
    m_link->setReport(bytes(data, length), [logFormat](int ret) { VXLog(VXLogMatchCode, logFormat, ret); });
}

void VXMatchCodeTool::startMatchCode()
{
    static const unsigned char data[] = {0xA0, 0x81, 0x01};
    sendSetReport("startMatchCode ret %d", data, sizeof data);
}

void VXMatchCodeTool::exitMatchCode()
{
    sendSetReport("exit match code ret %d", kExitMatchCode, sizeof kExitMatchCode);
}

void VXMatchCodeTool::getMatchCodeState()
{
    static const unsigned char data[] = {0xA1, 0x01};
    sendSetReport("getMatchCodeState ret %d", data, sizeof data);
}

void VXMatchCodeTool::getReport(std::function<void(const unsigned char *reply)> done)
{
    const auto deliver = [done](const QByteArray &reply) {
        unsigned char buffer[2] = {0, 0};
        for (int i = 0; i < 2 && i < reply.size(); ++i)
            buffer[i] = static_cast<unsigned char>(reply[i]);
        if (done)
            done(buffer);
    };
    if (!dev_handle()) {
        deliver(QByteArray());
        return;
    }
    m_link->getReport(deliver);
}

void VXMatchCodeTool::exitMatchCodeAndCloseDevice(std::function<void()> closed)
{
    // Nothing of the closed run may fire afterwards, not even an open still in progress.
    ++m_runSerial;
    TKTimerTool::stopTimer(timerObj1());
    TKTimerTool::stopTimer(timerObj2());
    closeLink(true, std::move(closed));
}
