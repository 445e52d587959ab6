#pragma once
// A client of the X display that records every raw key and button event (XInput 2), the way
// a user's session sees what was posted. Include it after Qt's and GoogleTest's headers: Xlib
// defines macros (None, Bool) that clash with them.
#include <QElapsedTimer>
#include <QList>

#include <ostream>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace vxtest {

struct RawEvent {
    int type;   // XI_RawKeyPress, XI_RawKeyRelease, XI_RawButtonPress, XI_RawButtonRelease
    int detail; // keycode or button
    bool operator==(const RawEvent &) const = default;
};

inline std::ostream &operator<<(std::ostream &os, const RawEvent &e) { return os << '{' << e.type << ',' << e.detail << '}'; }

// A client of the display that records every raw key and button event.
class RawObserver
{
public:
    RawObserver()
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            return;
        int event = 0, error = 0;
        if (!XQueryExtension(m_display, "XInputExtension", &m_opcode, &event, &error))
            return;
        int major = 2, minor = 0;
        if (XIQueryVersion(m_display, &major, &minor) != Success)
            return;
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawKeyPress);
        XISetMask(bits, XI_RawKeyRelease);
        XISetMask(bits, XI_RawButtonPress);
        XISetMask(bits, XI_RawButtonRelease);
        XIEventMask mask{XIAllMasterDevices, sizeof(bits), bits};
        XISelectEvents(m_display, DefaultRootWindow(m_display), &mask, 1);
        XSync(m_display, False);
        m_ready = true;
    }
    ~RawObserver()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool ready() const { return m_ready; }
    KeyCode keycode(KeySym sym) const { return XKeysymToKeycode(m_display, sym); }

    // Reads raw events until the expected ones have arrived in order (other clients of the
    // shared display may post in between) or two seconds passed; true when they all arrived.
    bool sees(const QList<RawEvent> &expected, int timeoutMs = 2000)
    {
        int matched = 0;
        QElapsedTimer t;
        t.start();
        while (matched < expected.size() && t.elapsed() < timeoutMs) {
            XSync(m_display, False);
            while (XPending(m_display)) {
                XEvent ev;
                XNextEvent(m_display, &ev);
                if (ev.xcookie.type == GenericEvent && ev.xcookie.extension == m_opcode
                    && XGetEventData(m_display, &ev.xcookie)) {
                    const auto *raw = static_cast<XIRawEvent *>(ev.xcookie.data);
                    const RawEvent seen{ev.xcookie.evtype, raw->detail};
                    m_seen << seen;
                    if (matched < expected.size() && seen == expected[matched])
                        ++matched;
                    XFreeEventData(m_display, &ev.xcookie);
                }
            }
        }
        return matched == expected.size();
    }
    QList<RawEvent> seen() const { return m_seen; }
    Display *display() const { return m_display; }
    int opcode() const { return m_opcode; }

private:
    Display *m_display = nullptr;
    int m_opcode = 0;
    bool m_ready = false;
    QList<RawEvent> m_seen;
};

} // namespace vxtest
