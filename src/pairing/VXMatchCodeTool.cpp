/*
 * Drives a pairing in two timed phases on one receiver: ticks on the first timer ask it to enter
 * pairing mode until it confirms, then ticks on the second poll until a mouse has paired. Both
 * phases give up after a fixed number of tries. Each run takes a new value of m_runSerial, and its
 * callbacks carry that value and do nothing once it is out of date, so starting or closing a run
 * silences the older one even where a callback is already on its way.
 */
#include "pairing/VXMatchCodeTool.h"

#include "engine/VXMouseListener.h"
#include "model/VXVendorID.h"
#include "util/TKTimerTool.h"
#include "util/VXLog.h"

#include <memory>

VXMatchCodeTool *VXMatchCodeTool::sharedVXMatchCodeTool()
{
    static VXMatchCodeTool *instance = new VXMatchCodeTool();
    return instance;
}

// Created on first use as a child of the tool; the same object is the key for starting and
// stopping the timer of the first phase.
QObject *VXMatchCodeTool::timerObj1()
{
    if (!m_timerObj1)
        m_timerObj1 = new QObject(this);
    return m_timerObj1;
}

QObject *VXMatchCodeTool::timerObj2()
{
    if (!m_timerObj2)
        m_timerObj2 = new QObject(this);
    return m_timerObj2;
}

void VXMatchCodeTool::beginMatchCodeReadyResult(ResultBlock readyResult, ResultBlock pairResult)
{
    // A new run replaces one that still waits: its timers stop and its callbacks are dropped.
    const std::uint64_t run = ++m_runSerial;
    TKTimerTool::stopTimer(timerObj1());
    TKTimerTool::stopTimer(timerObj2());

    const qint32 pid = VXMouseListener::sharedVXMouseListener()->pid();
    // A product id of 0 ends the run before anything is opened; pairResult is not called, since
    // pairing never began.
    if (pid == 0) {
        if (readyResult)
            readyResult(false);
        return;
    }

    openDevVid(VXVendorID, pid, [this, run, readyResult, pairResult]() {
        if (!isCurrentRun(run))
            return;
        if (!m_dev_handle) {
            if (readyResult)
                readyResult(false);
            return;
        }
        // The receiver may still be in pairing mode from an earlier run.
        exitMatchCode();

        // Shared so that the count outlives this callback and carries over from tick to tick.
        auto attempts = std::make_shared<int>(0);
        TKTimerTool::startTimer(timerObj1(), m_tickInterval, false, [this, run, attempts, readyResult, pairResult]() {
            if (!isCurrentRun(run))
                return;
            ++*attempts;
            VXLog(VXLogMatchCode, "尝试进入对码模式 次数:%d", *attempts);
            startMatchCode();
            unsigned char reply[2] = {0, 0};
            getReport(reply);
            VXLog(VXLogMatchCode, "进入对码 getReport %d %d\n", unsigned(reply[0]), unsigned(reply[1]));
            if (reply[0] == 1) {
                VXLog(VXLogMatchCode, "进入对码模式成功");
                // Stopped before calling out, so a callback that closes or restarts finds no tick left.
                TKTimerTool::stopTimer(timerObj1());
                if (readyResult)
                    readyResult(true);
                // readyResult may have closed the receiver or begun another run; the serial then
                // differs and the second phase must not start.
                if (isCurrentRun(run))
                    sendMatchCode(pairResult);
                return;
            }
            // With 10 attempts allowed, the tenth tick without a confirmation stops the timer and
            // reports false; pairResult stays uncalled.
            if (*attempts >= kMaxEnterAttempts) {
                TKTimerTool::stopTimer(timerObj1());
                if (readyResult)
                    readyResult(false);
                VXLog(VXLogMatchCode, "进入对码模式失败");
            }
        });
    });
}

void VXMatchCodeTool::sendMatchCode(ResultBlock pairResult)
{
    // Takes the current serial instead of a new one, so this phase belongs to the run that entered
    // pairing mode and is cancelled with it.
    const std::uint64_t run = m_runSerial;
    auto polls = std::make_shared<int>(0);
    TKTimerTool::startTimer(timerObj2(), m_tickInterval, false, [this, run, polls, pairResult]() {
        if (!isCurrentRun(run))
            return;
        ++*polls;
        getMatchCodeState();
        unsigned char reply[2] = {0, 0};
        getReport(reply);
        VXLog(VXLogMatchCode, "对码操作 getReport %d %d 次数:%d", unsigned(reply[0]), unsigned(reply[1]), *polls);
        // The second byte tells that a mouse has paired; the first byte, which confirmed pairing
        // mode earlier, is only logged here.
        if (reply[1] == 1) {
            TKTimerTool::stopTimer(timerObj2());
            if (pairResult)
                pairResult(true);
            VXLog(VXLogMatchCode, "对码成功");
            // A callback that closed the receiver has sent the exit report already.
            if (isCurrentRun(run))
                exitMatchCode();
            return;
        }
        // The success check comes first, so a pairing seen on the twentieth poll still counts.
        if (*polls >= kMaxPairPolls) {
            TKTimerTool::stopTimer(timerObj2());
            if (pairResult)
                pairResult(false);
            VXLog(VXLogMatchCode, "对码失败");
            if (isCurrentRun(run))
                exitMatchCode();
        }
    });
}

void VXMatchCodeTool::exitMatchCodeAndCloseDevice()
{
    // Nothing of the closed run may fire afterwards, not even an open still in progress.
    ++m_runSerial;
    TKTimerTool::stopTimer(timerObj1());
    TKTimerTool::stopTimer(timerObj2());
    // The exit report needs the open handle, so it goes out before the close.
    if (m_dev_handle) {
        exitMatchCode();
        closeDevice();
    }
}
