#pragma once
// Reads one evdev node of a matched device on the main event loop and turns its events into
// HID input values. While a grab filter is installed (the event tap of sessions without X11)
// the node is grabbed and every event the filter does not drop is forwarded through a uinput
// copy of the device.
#include "platform/VXHIDManager.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <linux/input.h>

struct libevdev;
struct libevdev_uinput;
class QSocketNotifier;

class VXEvdevReader : public QObject
{
    Q_OBJECT
public:
    using ValueCallback = std::function<void(const VXHIDValue &)>;
    using GoneCallback = std::function<void()>;

    VXEvdevReader(const QString &devnode, ValueCallback onValue, GoneCallback onGone);
    ~VXEvdevReader() override;

    bool isOpen() const { return m_dev != nullptr; }
    QString devnode() const { return m_devnode; }
    bool isGrabbed() const { return m_uinput != nullptr; }

    // Grabs or releases the node to follow the grab filter.
    void updateGrab();

    // The HID value of an evdev event; false for events that have none.
    static bool valueForEvent(unsigned type, unsigned code, int value, VXHIDValue *out);

private:
    void readAvailable();
    void takeEvent(unsigned type, unsigned code, int value);
    void handleEvent(unsigned type, unsigned code, int value);
    void close();

    QString m_devnode;
    ValueCallback m_onValue;
    GoneCallback m_onGone;
    int m_fd = -1;
    libevdev *m_dev = nullptr;
    libevdev_uinput *m_uinput = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    // Events read and not yet handled: whole ones are handled at once, a part waits for the rest.
    char m_buffer[64 * sizeof(input_event)];
    size_t m_buffered = 0;
    bool m_skipReport = false;
};
