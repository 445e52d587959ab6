#pragma once
// Posts events through a virtual input device (/dev/uinput), for sessions without an X11
// display (Wayland, console). Clicks happen wherever the pointer is.
#include "platform/VXEventPoster.h"
#include "platform/linux/VXKeyEventTranslator.h"

#include <memory>

struct libevdev_uinput;

class VXUinputEventPoster : public VXEventPoster
{
public:
    // Null when /dev/uinput cannot be written or the device cannot be created.
    static std::shared_ptr<VXUinputEventPoster> open(VXDesktop desktop);
    ~VXUinputEventPoster() override;

    QString backendName() const override { return QStringLiteral("uinput"); }
    void postKeyboardEvent(quint16 keyCode, quint64 flags, bool down) override;
    void postSystemDefinedEvent(int subtype, qint64 data1, qint64 data2) override;
    void postMouseEvent(VXMouseEventType type, VXPointerButton button, QPointF location, qint64 clickState) override;
    QPointF pointerLocation() override;

private:
    VXUinputEventPoster(libevdev_uinput *device, VXDesktop desktop);
    void key(int code, bool press);
    void sync();

    libevdev_uinput *m_device;
    VXKeyEventTranslator m_translator;
};
