#pragma once
// The receiver through libusb. Opening, claiming and giving the interface back are quick
// ioctls done on the main thread; selecting the configuration and the control transfers (up
// to a second each) run on one worker thread, one after the other.
#include "platform/VXReceiverLink.h"

#include <QObject>
#include <QThreadPool>

struct libusb_context;
struct libusb_device_handle;

class VXLibusbReceiverLink : public VXReceiverLink
{
public:
    VXLibusbReceiverLink();
    ~VXLibusbReceiverLink() override;

    void open(quint16 vendorID, quint16 productID, std::function<void()> done) override;
    bool isOpen() const override { return m_handle != nullptr; }
    bool accessDenied() const override { return m_accessDenied; }
    void setReport(const QByteArray &data, std::function<void(int result)> done) override;
    void getReport(std::function<void(QByteArray reply)> done) override;
    std::optional<int> close(const QByteArray &lastReport) override;

private:
    // Runs work on the worker; done gets its result on the main thread unless the link was
    // closed in between.
    template <typename Result>
    void offThread(std::function<Result()> work, std::function<void(Result)> done);

    libusb_context *m_context = nullptr;
    libusb_device_handle *m_handle = nullptr;
    bool m_kernelDriverDetached = false;
    bool m_interfaceClaimed = false;
    bool m_accessDenied = false;
    // Completions carry the generation they were started in; close() starts a new one.
    quint64 m_generation = 0;
    QThreadPool m_worker;
    // Receives the completions on the main thread; gone with the link, and so are they.
    QObject m_mainThread;
};
