#pragma once
// The receiver through libusb. Everything that touches the device (initialising libusb, the
// device list, opening, claiming, the control transfers of up to a second each, giving the
// interface back) runs on one worker thread, one call after the other, so that the window's
// thread never waits for the bus.
#include "platform/VXReceiverLink.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>

struct libusb_context;
struct libusb_device_handle;

class VXLibusbReceiverLink : public VXReceiverLink
{
public:
    VXLibusbReceiverLink();
    ~VXLibusbReceiverLink() override;

    void open(quint16 vendorID, quint16 productID, std::function<void()> done) override;
    bool isOpen() const override { return m_open; }
    bool accessDenied() const override { return m_accessDenied; }
    void setReport(const QByteArray &data, std::function<void(int result)> done) override;
    void getReport(std::function<void(QByteArray reply)> done) override;
    void close(const QByteArray &lastReport, std::function<void(std::optional<int> result)> done) override;

private:
    // The device as the worker holds it; only the worker's jobs touch it, one at a time.
    struct Device {
        libusb_context *context = nullptr;
        libusb_device_handle *handle = nullptr;
        bool kernelDriverDetached = false;
        bool interfaceClaimed = false;
    };
    struct OpenResult {
        bool open = false;
        bool accessDenied = false;
        bool claimed = false;
    };
    // What a job does when the link was closed after it was asked for: its work can be
    // skipped (a transfer) or not (opening, closing), its completion dropped or not (closing).
    enum class WhenStale { Skip, RunSilently, RunAndDeliver };

    // Runs work on the worker; done gets its result on the main thread.
    template <typename Result>
    void onWorker(std::function<Result()> work, std::function<void(Result)> done, WhenStale stale);
    OpenResult openDevice(quint16 vendorID, quint16 productID, quint64 generation);
    static std::optional<int> closeDevice(Device &device, const QByteArray &lastReport);

    Device m_device;
    // Jobs carry the generation they were asked in; close() starts a new one.
    std::atomic<quint64> m_generation{0};
    bool m_open = false;
    bool m_accessDenied = false;
    QThreadPool m_worker;
    // Receives the completions on the main thread; gone with the link, and so are they.
    QObject m_mainThread;
};
