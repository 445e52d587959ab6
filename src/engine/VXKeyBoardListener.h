#pragma once
// Records a keyboard shortcut: while listening, the next key press is captured and swallowed
// (it reaches no other application) and its virtual key code and modifier flags are handed to
// the callback. One instance per process.
#include "platform/VXKeyCapture.h"

#include <QObject>

#include <functional>
#include <memory>

class VXKeyBoardListener : public QObject
{
    Q_OBJECT
public:
    using RecordCallback = std::function<void(quint64 flags, quint16 keyCode)>;

    static VXKeyBoardListener *sharedVXKeyBoardListener();
    ~VXKeyBoardListener() override;

    // Starts recording: needs the input permission; runs the failure callback when no capture
    // can be made. Either callback may be empty.
    void startKeyBoardListenerCallBack(RecordCallback callBack, std::function<void()> needSave);
    // Stops swallowing; later presses pass and are only logged.
    void pauseKeyBoardListener();
    // Called for a press while listening that no shortcut can hold (a key without a virtual
    // key code); the recording goes on.
    void setUnrecordableCallBack(std::function<void()> callBack) { m_unrecordable = std::move(callBack); }
    void endKeyBoardListener() {}

    bool isListening() const { return m_isListening; }
    void setIsListening(bool listening) { m_isListening = listening; }
    const RecordCallback &callBack() const { return m_callBack; }
    void setCallBack(RecordCallback callBack) { m_callBack = std::move(callBack); }
    // The installed capture, null before the first successful start.
    VXKeyCapture *runLoopSource() const { return m_capture.get(); }
    // Whether recording holds the whole keyboard (the toolkit then reports the application as
    // inactive although the user is still in it).
    bool holdsKeyboard() const { return m_capture && m_capture->holdsKeyboard(); }

Q_SIGNALS:
    // Recording started or ended (recorded, paused, the user turned to another application).
    void listeningChanged(bool listening);

public:
    // The stored form of a captured press; false for presses that are not recorded (a
    // modifier on its own, a key without a virtual key code).
    static bool translate(const VXCapturedKey &key, quint64 *flags, quint16 *keyCode);

protected:
    VXKeyBoardListener() = default;

    bool keyPressed(const VXCapturedKey &key);

    bool m_isListening = false;
    RecordCallback m_callBack;
    std::function<void()> m_unrecordable;
    std::unique_ptr<VXKeyCapture> m_capture;
};
