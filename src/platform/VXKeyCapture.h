#pragma once
// Captures key presses for the shortcut recorder. While swallowing, every key press is
// reported to the callback and reaches no other application.
#include "platform/VXBackend.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

struct VXCapturedKey {
    // The virtual key code of the pressed key; none for a key without one.
    std::optional<quint16> virtualKey;
    // Modifier flags held at the press, in the stored flag bits.
    quint64 flags = 0;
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

    using Factory = std::function<std::unique_ptr<VXKeyCapture>(Callback)>;
    // The session's capture; null when none can be made.
    static std::unique_ptr<VXKeyCapture> create(Callback callback)
    {
        return VXBackend<VXKeyCapture>::make(std::move(callback));
    }

protected:
    std::function<void()> m_activationLost;
};
