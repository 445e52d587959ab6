#pragma once
// Pairs a mouse with its USB receiver: opens the receiver, puts it into pairing mode with
// vendor HID reports and polls it until a mouse has paired. The receiver's transfers run off
// the main thread; every callback runs on it. One instance per process.
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

class VXReceiverLink;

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
    // The vendor reports; each result is logged when the receiver has answered.
    void startMatchCode();
    void exitMatchCode();
    void getMatchCodeState();
    // Reads the receiver's state; done gets reply[0..1], both 0 when the read fails.
    void getReport(std::function<void(const unsigned char *reply)> done);
    void sendMatchCode(ResultBlock pairResult);
    // Ends the run: the receiver leaves pairing mode and is closed, as closeDevice does.
    void exitMatchCodeAndCloseDevice(std::function<void()> closed = {});
    // Closes the receiver off the main thread: after the transfer under way, interface 0 goes
    // back to its kernel driver. closed runs on the main thread once it has (at once when
    // nothing was ever opened).
    void closeDevice(std::function<void()> closed = {});
    // True while a close has not finished.
    bool isClosing() const { return m_closing > 0; }

    // The open receiver; null when none is open.
    VXReceiverLink *dev_handle() const;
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
    explicit VXMatchCodeTool(QObject *parent);
    ~VXMatchCodeTool() override;
    VXMatchCodeTool(const VXMatchCodeTool &) = delete;
    VXMatchCodeTool &operator=(const VXMatchCodeTool &) = delete;

    void sendSetReport(const char *logFormat, const unsigned char *data, int length);
    // Closes the receiver, out of pairing mode first when asked.
    void closeLink(bool sendExitReport, std::function<void()> closed = {});
    bool isCurrentRun(std::uint64_t run) const { return run == m_runSerial; }

    std::unique_ptr<VXReceiverLink> m_link;
    bool m_openAccessDenied = false;
    int m_closing = 0;
    std::uint64_t m_runSerial = 0;
    // A tick whose transfers are still under way; the timer's next ticks wait for it, as they
    // would behind a tick that blocks.
    bool m_tickBusy = false;

    QObject *m_timerObj1 = nullptr;
    QObject *m_timerObj2 = nullptr;
    double m_tickInterval = 1.0;
};
