#pragma once
// Posts events through a virtual input device (/dev/uinput), for sessions without an X11
// display (Wayland, console). Clicks happen wherever the pointer is. The device is made by a
// worker (the kernel and libevdev take their time over it); what is posted before it exists
// waits, in order, and goes out once it does.
#include "platform/VXEventPoster.h"
#include "platform/linux/VXKeyEventTranslator.h"

#include <QObject>

#include <memory>
#include <vector>

struct libevdev_uinput;

class VXUinputEventPoster : public VXEventPoster
{
public:
    // Null when /dev/uinput cannot be written. Call on the thread that posts (it has an event
    // loop); a device that cannot be made drops what is posted, with a Debug line.
    static std::shared_ptr<VXUinputEventPoster> open(VXDesktop desktop);
    ~VXUinputEventPoster() override;

    QString backendName() const override { return QStringLiteral("uinput"); }
    void postKeyboardEvent(quint16 keyCode, quint64 flags, bool down) override;
    void postSystemDefinedEvent(int subtype, qint64 data1, qint64 data2) override;
    void postMouseEvent(VXMouseEventType type, VXPointerButton button, QPointF location, qint64 clickState) override;
    QPointF pointerLocation() override;

private:
    explicit VXUinputEventPoster(VXDesktop desktop);
    static libevdev_uinput *createDevice();
    void deviceMade(libevdev_uinput *device);
    void key(int code, bool press);
    void sync();
    void write(unsigned type, unsigned code, int value);

    struct Event {
        unsigned type;
        unsigned code;
        int value;
    };
    enum class State { Making, Ready, Failed };
    State m_state = State::Making;
    libevdev_uinput *m_device = nullptr;
    std::vector<Event> m_waiting;
    VXKeyEventTranslator m_translator;
    // Receives the worker's result on the posting thread; gone with the poster.
    std::unique_ptr<QObject> m_context;
};
