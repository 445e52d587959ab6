#pragma once
// Captures key presses for the shortcut recorder. While swallowing, every key press is
// reported to the callback and reaches no other application.
#include <QtGlobal>

#include <functional>
#include <memory>

struct VXCapturedKey {
    quint32 evdevCode = 0; // Linux input key code (KEY_*) of the pressed key; 0 when unknown
    int qtKey = 0;         // the toolkit's key, for presses whose input code is unknown
    quint64 flags = 0;     // modifier flags held at the press, in the stored flag bits
};

class VXKeyCapture
{
public:
    // Returns true when the press is swallowed.
    using Callback = std::function<bool(const VXCapturedKey &)>;

    virtual ~VXKeyCapture() = default;

    // Starts or stops swallowing key presses; false when the keyboard could not be taken.
    virtual bool setSwallowing(bool on) = 0;

    // True while the capture holds the whole keyboard. The toolkit then sees the application
    // as inactive although the user has not left it.
    virtual bool holdsKeyboard() const { return false; }
    // Run when the user turns to another application while the keyboard is held.
    void setActivationLostCallback(std::function<void()> callback) { m_activationLost = std::move(callback); }

    // The session's capture; null when none can be made.
    static std::unique_ptr<VXKeyCapture> create(Callback callback);
    using Factory = std::function<std::unique_ptr<VXKeyCapture>(Callback)>;
    static void setFactory(Factory factory);

protected:
    std::function<void()> m_activationLost;
};
