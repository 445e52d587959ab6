/*
 * Translates key, media and mouse events into evdev strokes and writes them to a uinput device
 * that may still be in the making when open() returns. All posting ends in write(), which queues,
 * sends or drops according to m_state; deviceMade() settles that state and replays the queue. The
 * worker touches only a shared holder, and its result is delivered on the thread that owns
 * m_context, so queue and state need no lock as long as posting stays on that thread.
 */
#include "platform/linux/VXUinputEventPoster.h"

#include "platform/linux/VXKeyCodes.h"
#include "util/VXLog.h"

#include <QCursor>
#include <QThread>

#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <linux/input-event-codes.h>

#include <fcntl.h>
#include <unistd.h>

#include <initializer_list>
#include <utility>

namespace {
constexpr char kUinputPath[] = "/dev/uinput";
}

std::shared_ptr<VXUinputEventPoster> VXUinputEventPoster::open(VXDesktop desktop)
{
    // An early test, so that the caller gets null at once; making the device can still fail later,
    // which ends in the Failed state.
    if (::access(kUinputPath, W_OK) != 0)
        return nullptr;
    std::shared_ptr<VXUinputEventPoster> poster(new VXUinputEventPoster(desktop));
    // A device made after the poster is gone is destroyed with the last holder of this.
    struct Made {
        libevdev_uinput *device = nullptr;
        ~Made()
        {
            if (device)
                libevdev_uinput_destroy(device);
        }
    };
    auto made = std::make_shared<Made>();
    QThread *worker = QThread::create([made] { made->device = createDevice(); });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    VXUinputEventPoster *raw = poster.get();
    // With m_context as receiver the lambda runs on the posting thread, and the connection breaks
    // when the poster is destroyed, so raw is not used after that. exchange() takes the device out
    // of the holder, whose destructor then leaves it alone.
    QObject::connect(worker, &QThread::finished, raw->m_context.get(),
                     [raw, made] { raw->deviceMade(std::exchange(made->device, nullptr)); });
    worker->start();
    return poster;
}

// Runs on the worker thread and touches no member. The kernel ignores events whose code was not
// enabled before creation, so a key that is newly posted must be enabled here too.
libevdev_uinput *VXUinputEventPoster::createDevice()
{
    libevdev *dev = libevdev_new();
    libevdev_set_name(dev, "Vexlo virtual input");
    libevdev_enable_event_type(dev, EV_KEY);
    // Every key the tables can post, plus the switcher and back/forward keys.
    for (const auto &row : VXKeyCodeTable())
        libevdev_enable_event_code(dev, EV_KEY, static_cast<unsigned>(row.evdevKey), nullptr);
    for (const auto &row : VXSystemKeyTable())
        libevdev_enable_event_code(dev, EV_KEY, static_cast<unsigned>(row.evdevKey), nullptr);
    for (unsigned code : {KEY_BACK, KEY_FORWARD, KEY_LEFTALT, KEY_LEFTMETA, KEY_LEFTCTRL, KEY_LEFTSHIFT,
                          KEY_PAGEUP, KEY_PAGEDOWN, BTN_LEFT, BTN_RIGHT})
        libevdev_enable_event_code(dev, EV_KEY, code, nullptr);
    // Relative axes make the device a mouse for the compositor, so its buttons count.
    libevdev_enable_event_type(dev, EV_REL);
    libevdev_enable_event_code(dev, EV_REL, REL_X, nullptr);
    libevdev_enable_event_code(dev, EV_REL, REL_Y, nullptr);
    libevdev_uinput *device = nullptr;
    const int rc = libevdev_uinput_create_from_device(dev, LIBEVDEV_UINPUT_OPEN_MANAGED, &device);
    libevdev_free(dev);
    return rc == 0 ? device : nullptr;
}

VXUinputEventPoster::VXUinputEventPoster(VXDesktop desktop)
    : m_translator(desktop), m_context(std::make_unique<QObject>())
{
}

VXUinputEventPoster::~VXUinputEventPoster()
{
    // Goes first, so that a late result of the worker cannot call into a poster that is being
    // destroyed.
    m_context.reset();
    if (!m_device)
        return;
    for (const auto &s : m_translator.releaseHeld())
        key(s.evdevKey, s.press);
    sync();
    libevdev_uinput_destroy(m_device);
}

void VXUinputEventPoster::deviceMade(libevdev_uinput *device)
{
    m_device = device;
    m_state = device ? State::Ready : State::Failed;
    if (!device)
        VXLog(VXLogDebug, "cannot create the virtual input device; %d events not posted", int(m_waiting.size()));
    // The state is already set, so write() sends these in order, or drops them after a failure,
    // instead of queueing them again.
    for (const Event &e : std::exchange(m_waiting, {}))
        write(e.type, e.code, e.value);
}

void VXUinputEventPoster::write(unsigned type, unsigned code, int value)
{
    switch (m_state) {
    case State::Making:
        m_waiting.push_back({type, code, value});
        break;
    case State::Ready:
        libevdev_uinput_write_event(m_device, type, code, value);
        break;
    case State::Failed:
        break;
    }
}

void VXUinputEventPoster::key(int code, bool press)
{
    write(EV_KEY, static_cast<unsigned>(code), press ? 1 : 0);
}

void VXUinputEventPoster::sync()
{
    // Readers treat the events up to a SYN_REPORT as one simultaneous change, so each posting
    // method closes its group with this.
    write(EV_SYN, SYN_REPORT, 0);
}

void VXUinputEventPoster::postKeyboardEvent(quint16 keyCode, quint64 flags, bool down)
{
    // No window-manager protocol here: workspaces switch by the desktop's own chord.
    for (const auto &s : m_translator.keyEvent(keyCode, flags, down).strokes) {
        // Each stroke gets a report of its own, so a chord arrives as successive changes rather
        // than all at once.
        key(s.evdevKey, s.press);
        sync();
    }
}

void VXUinputEventPoster::postSystemDefinedEvent(int subtype, qint64 data1, qint64)
{
    const auto s = VXKeyEventTranslator::systemDefinedEvent(subtype, data1);
    if (!s) {
        VXLog(VXLogDebug, "no media key for system-defined event %lld", qlonglong(data1));
        return;
    }
    key(s->evdevKey, s->press);
    sync();
}

void VXUinputEventPoster::postMouseEvent(VXMouseEventType type, VXPointerButton button, QPointF, qint64)
{
    // Any type other than the two presses posts a release.
    const bool down = type == VXMouseEventType::LeftMouseDown || type == VXMouseEventType::RightMouseDown;
    key(VXEvdevButton(button), down);
    sync();
}

QPointF VXUinputEventPoster::pointerLocation()
{
    return QCursor::pos();
}
