#pragma once
// Pairs a mouse with its USB receiver: opens the receiver with libusb, puts it into pairing
// mode with vendor HID reports and polls it until a mouse has paired. One instance per process.
#include <QFuture>
#include <QObject>

#include <cstdint>
#include <functional>

struct libusb_context;
struct libusb_device_handle;

class VXMatchCodeTool : public QObject
{
    Q_OBJECT
public:
    using ResultBlock = std::function<void(bool)>;

    // Attempts to enter pairing mode, and polls while waiting for the pairing.
    static constexpr int kMaxEnterAttempts = 10;
    static constexpr int kMaxPairPolls = 20;

    static VXMatchCodeTool *sharedVXMatchCodeTool();

    // Runs a whole pairing. Each callback may be empty and runs at most once per run, on the
    // main thread; a run that is closed or replaced by a newer one calls nothing more.
    void beginMatchCodeReadyResult(ResultBlock readyResult, ResultBlock pairResult);
    // Opens the receiver and calls the completion once on every path; dev_handle() tells
    // whether it worked. An open receiver is closed first.
    void openDevVid(int vid, int pid, std::function<void()> callBack);
    void startMatchCode();
    void exitMatchCode();
    void getMatchCodeState();
    // Fills buffer[0..1] with the receiver's state; both bytes are 0 when the read fails.
    void getReport(unsigned char *buffer);
    void sendMatchCode(ResultBlock pairResult);
    void exitMatchCodeAndCloseDevice();
    // Releases interface 0, gives it back to its kernel driver and closes the receiver.
    void closeDevice();

    libusb_device_handle *dev_handle() const { return m_dev_handle; }
    void setDev_handle(libusb_device_handle *handle) { m_dev_handle = handle; }
    QObject *timerObj1();
    QObject *timerObj2();
    void setTimerObj1(QObject *key) { m_timerObj1 = key; }
    void setTimerObj2(QObject *key) { m_timerObj2 = key; }

    // Seconds between two attempts and between two polls (1.0; shorter in tests).
    double tickInterval() const { return m_tickInterval; }
    void setTickInterval(double seconds) { m_tickInterval = seconds; }

    // True when the last open found the receiver but was refused access to its device node:
    // the user lacks the rights that the shipped udev rule grants. Cleared by every run.
    bool openAccessDenied() const { return m_openAccessDenied; }

private:
    VXMatchCodeTool() = default;
    VXMatchCodeTool(const VXMatchCodeTool &) = delete;
    VXMatchCodeTool &operator=(const VXMatchCodeTool &) = delete;

    void sendSetReport(const char *logFormat, const unsigned char *data, int length);
    void claimAfterConfiguration(std::uint64_t openSerial, const std::function<void()> &callBack);
    bool isCurrentRun(std::uint64_t run) const { return run == m_runSerial; }

    libusb_device_handle *m_dev_handle = nullptr;
    libusb_context *m_context = nullptr;
    bool m_kernelDriverDetached = false;
    bool m_interfaceClaimed = false;
    bool m_openAccessDenied = false;
    QFuture<void> m_configuring;
    std::uint64_t m_openSerial = 0;
    std::uint64_t m_runSerial = 0;

    QObject *m_timerObj1 = nullptr;
    QObject *m_timerObj2 = nullptr;
    double m_tickInterval = 1.0;
};
