/*
 * Passes key presses to the callback by grabbing the X keyboard, and turns to a capture by
 * VXAppKeyCapture when the grab is refused. Swallowing can be switched on and off repeatedly;
 * m_grabbing tells whether this object holds the grab. During a grab, property changes on the root
 * window show that another window became active, which is reported through m_activationLost. Both
 * kinds of event arrive through the one handler set in the constructor.
 */
#include "platform/linux/VXX11KeyCapture.h"

#include "platform/linux/VXKeyCodes.h"
#include "platform/linux/VXAppKeyCapture.h"
#include "platform/linux/VXX11Connection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {
// The window the window manager names as active; None when it names none.
unsigned long activeWindow(Display *d)
{
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char *data = nullptr;
    unsigned long w = None;
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_ACTIVE_WINDOW", False), 0, 1, False,
                           XA_WINDOW, &type, &format, &n, &after, &data)
            == Success
        && data) {
        if (format == 32 && n == 1)
            w = static_cast<unsigned long>(*reinterpret_cast<long *>(data));
        XFree(data);
    }
    return w;
}
} // namespace

std::unique_ptr<VXX11KeyCapture> VXX11KeyCapture::create(Callback callback)
{
    VXX11Connection *c = VXX11Connection::open();
    if (!c)
        return nullptr;
    return std::unique_ptr<VXX11KeyCapture>(new VXX11KeyCapture(c, std::move(callback)));
}

VXX11KeyCapture::VXX11KeyCapture(VXX11Connection *connection, Callback callback)
    : m_connection(connection), m_callback(std::move(callback))
{
    // As a child the connection outlives the destructor body, which still needs it to ungrab.
    m_connection->setParent(this);
    m_connection->setEventHandler([this](XEvent &e) {
        if (e.type == PropertyNotify) {
            activeWindowChanged(e.xproperty.atom);
            return;
        }
        if (e.type != KeyPress || !m_callback)
            return;
        // X keycodes of evdev keymaps are the input code plus 8.
        VXCapturedKey k;
        // Keycode 38, for example, is input code 30. Keycodes up to 8 have no input code and are
        // passed as 0.
        k.virtualKey = VXVirtualKeyForPress(e.xkey.keycode > 8 ? int(e.xkey.keycode) - 8 : 0, 0);
        k.flags = VXFlagsForX11State(e.xkey.state);
        m_callback(k); // under the grab every press is swallowed anyway
    });
}

VXX11KeyCapture::~VXX11KeyCapture()
{
    setSwallowing(false);
}

bool VXX11KeyCapture::setSwallowing(bool on)
{
    Display *d = m_connection->display();
    if (on && !m_grabbing) {
        // The grab is refused, for instance, while another client holds the keyboard. A later call
        // that switches swallowing on tries it again before using the fallback.
        const int result = XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime);
        if (result == GrabSuccess) {
            m_grabbing = true;
            m_fallback.reset();
            // Under the grab the toolkit no longer tells whether the user turned to another
            // application; the window manager's active window still does.
            m_activeAtGrab = activeWindow(d);
            // Property events are wanted only during the grab; the mask is this connection's own,
            // so other clients' selections are unaffected.
            XSelectInput(d, DefaultRootWindow(d), PropertyChangeMask);
            XFlush(d);
            return true;
        }
        if (!m_fallback)
            m_fallback = std::make_unique<VXAppKeyCapture>(m_callback);
        return m_fallback->setSwallowing(true);
    }
    if (!on) {
        if (m_grabbing) {
            XUngrabKeyboard(d, CurrentTime);
            XSelectInput(d, DefaultRootWindow(d), NoEventMask);
            XFlush(d);
            m_grabbing = false;
        }
        if (m_fallback)
            m_fallback->setSwallowing(false);
    }
    return true;
}

void VXX11KeyCapture::activeWindowChanged(unsigned long atom)
{
    Display *d = m_connection->display();
    if (!m_grabbing || atom != XInternAtom(d, "_NET_ACTIVE_WINDOW", False))
        return;
    const unsigned long now = activeWindow(d);
    // The property may be rewritten with the same window. Only a different one counts, and storing
    // it below makes each change report once.
    if (now == m_activeAtGrab)
        return;
    m_activeAtGrab = now;
    if (m_activationLost)
        m_activationLost();
}
