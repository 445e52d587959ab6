#pragma once
// Doubles of the engine's platform interfaces: an HID manager whose devices and input values
// the test supplies, and event taps and application sources driven by the test. A test puts
// them in place with a guard: VXScopedBackend<VXHIDManager> hid{VXFakeHIDManager::factory()};
#include "platform/VXActiveAppSource.h"
#include "platform/VXHIDManager.h"
#include "platform/VXKeyCapture.h"
#include "platform/VXMouseEventTap.h"

#include <QList>

class VXFakeHIDManager : public VXHIDManager
{
public:
    // The manager most recently created through the factory.
    static VXFakeHIDManager *last;
    static VXHIDManager::Factory factory();

    void setDeviceMatchingMultiple(const QList<VXHIDMatchEntry> &e) override { entries = e; }
    void registerInputValueCallback(ValueCallback c) override { onValue = std::move(c); }
    void registerDeviceMatchingCallback(DeviceCallback c) override { onMatching = std::move(c); }
    void registerDeviceRemovalCallback(DeviceCallback c) override { onRemoval = std::move(c); }
    void open() override { opened = true; }
    ~VXFakeHIDManager() override;

    // A device with these properties arrives; false when the matching list rejects it.
    bool arrive(const QString &id, const QVariantMap &properties);
    void remove(const QString &id);
    // An input value of the last device.
    void value(quint32 usagePage, quint32 usage, qint64 v);

    // Properties of a mouse collection with the given identifiers.
    static QVariantMap mouse(quint32 vendor, quint32 product, const QString &transport);

    QList<VXHIDMatchEntry> entries;
    ValueCallback onValue;
    DeviceCallback onMatching;
    DeviceCallback onRemoval;
    bool opened = false;
    QList<VXHIDDevice> present;
};

class VXFakeMouseEventTap : public VXMouseEventTap
{
public:
    static QList<VXFakeMouseEventTap *> live;
    static int created;
    // With refuse set, creation fails as when no tap can be installed. Resets created.
    static VXMouseEventTap::Factory factory(bool refuse = false);
    // Sends a system event to the newest tap; true when it was dropped.
    static bool send(quint32 type, qint64 button);

    explicit VXFakeMouseEventTap(Callback c) : callback(std::move(c)) { live.append(this); }
    ~VXFakeMouseEventTap() override { live.removeAll(this); }
    Callback callback;
};

class VXFakeActiveAppSource : public VXActiveAppSource
{
public:
    static QList<VXFakeActiveAppSource *> live;
    // With unavailable set, the session offers no source.
    static VXActiveAppSource::Factory factory(bool unavailable = false);
    // Every started source reports the activation.
    static void activate(const QString &identifier, const QString &name);

    VXFakeActiveAppSource() { live.append(this); }
    ~VXFakeActiveAppSource() override { live.removeAll(this); }
    bool start(Callback c) override
    {
        callback = std::move(c);
        return true;
    }
    Callback callback;
};

class VXFakeKeyCapture : public VXKeyCapture
{
public:
    static QList<VXFakeKeyCapture *> live;
    static int created;
    // With refuse set, no capture can be made. Resets created.
    static VXKeyCapture::Factory factory(bool refuse = false);
    // A key press seen by the newest capture; true when it was swallowed.
    static bool press(quint32 evdevCode, quint64 flags);

    explicit VXFakeKeyCapture(Callback c) : callback(std::move(c)) { live.append(this); }
    ~VXFakeKeyCapture() override { live.removeAll(this); }
    bool setSwallowing(bool on) override
    {
        swallowing = on;
        return true;
    }
    bool holdsKeyboard() const override { return grabsKeyboard && swallowing; }
    // The user turns to another application while the keyboard is held.
    void loseActivation()
    {
        if (m_activationLost)
            m_activationLost();
    }
    Callback callback;
    bool swallowing = false;
    // Whether swallowing takes the whole keyboard (as a keyboard grab does).
    bool grabsKeyboard = false;
};
