/*
 * Builds the doubles through factories and passes what a test supplies to the callbacks the engine
 * registered. Static members lead from the test to the objects the engine owns: the latest
 * manager, and lists of the live taps, sources and captures. A system event or key press goes to
 * the newest object, an application change to every source. The engine must therefore have created
 * its object first; with none live, send() and press() return false.
 */
#include "fakes/VXFakeEngineDevices.h"

#include "platform/linux/VXKeyCodes.h"

VXFakeHIDManager *VXFakeHIDManager::last = nullptr;
QList<VXFakeMouseEventTap *> VXFakeMouseEventTap::live;
int VXFakeMouseEventTap::created = 0;
QList<VXFakeActiveAppSource *> VXFakeActiveAppSource::live;
QList<VXFakeKeyCapture *> VXFakeKeyCapture::live;
int VXFakeKeyCapture::created = 0;

VXHIDManager::Factory VXFakeHIDManager::factory()
{
    return []() -> std::unique_ptr<VXHIDManager> {
        auto m = std::make_unique<VXFakeHIDManager>();
        // A plain pointer for the test; ownership goes to the caller, and the destructor clears
        // it.
        last = m.get();
        return m;
    };
}

VXFakeHIDManager::~VXFakeHIDManager()
{
    // A newer manager may already have taken over last, and destroying an older one must not clear
    // it.
    if (last == this)
        last = nullptr;
}

bool VXFakeHIDManager::arrive(const QString &id, const QVariantMap &properties)
{
    // A rejected device is not recorded and triggers no callback.
    if (!VXHIDDeviceMatchesAny(entries, properties))
        return false;
    present.append(VXHIDDevice{id, properties});
    if (onMatching)
        onMatching(present.last());
    return true;
}

void VXFakeHIDManager::remove(const QString &id)
{
    for (int i = 0; i < present.size(); ++i) {
        if (present[i].id == id) {
            // Copied out before the callback, which then sees the list without it. Only the first
            // device with this id goes, and an unknown id does nothing.
            const VXHIDDevice d = present.takeAt(i);
            if (onRemoval)
                onRemoval(d);
            return;
        }
    }
}

void VXFakeHIDManager::value(quint32 usagePage, quint32 usage, qint64 v)
{
    // With no device present the value comes with a blank one.
    if (onValue)
        onValue(present.isEmpty() ? VXHIDDevice{} : present.last(), VXHIDValue{usagePage, usage, v});
}

QVariantMap VXFakeHIDManager::mouse(quint32 vendor, quint32 product, const QString &transport)
{
    return QVariantMap{
        {"VendorID", vendor},
        {"ProductID", product},
        {"Transport", transport},
        {"DeviceUsagePairs", QVariantList{QVariantMap{{"DeviceUsagePage", 1}, {"DeviceUsage", 2}}}},
    };
}

VXMouseEventTap::Factory VXFakeMouseEventTap::factory(bool refuse)
{
    // Reset when the factory is made, not when it runs, so each test counts from zero although the
    // counter is static.
    created = 0;
    return [refuse](Callback c) -> std::unique_ptr<VXMouseEventTap> {
        if (refuse)
            return nullptr;
        ++created;
        return std::make_unique<VXFakeMouseEventTap>(std::move(c));
    };
}

bool VXFakeMouseEventTap::send(quint32 type, qint64 button)
{
    if (live.isEmpty())
        return false;
    return live.last()->callback(VXMouseTapEvent{type, button});
}

VXActiveAppSource::Factory VXFakeActiveAppSource::factory(bool unavailable)
{
    return [unavailable]() -> std::unique_ptr<VXActiveAppSource> {
        if (unavailable)
            return nullptr;
        return std::make_unique<VXFakeActiveAppSource>();
    };
}

void VXFakeActiveAppSource::activate(const QString &identifier, const QString &name)
{
    // Walks a copy, because starting a source in a callback would change live during the loop.
    const QList<VXFakeActiveAppSource *> all = live;
    for (VXFakeActiveAppSource *s : all)
        if (s->callback)
            s->callback(VXActiveApp{identifier, QString(), name});
}

VXKeyCapture::Factory VXFakeKeyCapture::factory(bool refuse)
{
    created = 0;
    return [refuse](Callback c) -> std::unique_ptr<VXKeyCapture> {
        if (refuse)
            return nullptr;
        ++created;
        return std::make_unique<VXFakeKeyCapture>(std::move(c));
    };
}

bool VXFakeKeyCapture::press(quint32 evdevCode, quint64 flags)
{
    if (live.isEmpty())
        return false;
    VXCapturedKey k;
    // As the session's captures report it: the key found by its input code.
    k.virtualKey = VXVirtualKeyForPress(static_cast<int>(evdevCode), 0);
    k.flags = flags;
    return live.last()->callback(k);
}
