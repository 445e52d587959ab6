/*
 * Asks the window manager to change workspace or show the desktop by client messages to the root
 * window, after checking in _NET_SUPPORTED that it takes them. The present values are read from
 * root-window properties, and the requested one is derived from them. A true result means that the
 * request was sent or not needed, not that the window manager has carried it out.
 */
#include "platform/linux/VXX11Ewmh.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>

namespace {

std::optional<long> cardinal(Display *display, const char *name)
{
    // With True the atom is only looked up: a name that no client has interned cannot be a
    // property of the root window.
    const Atom property = XInternAtom(display, name, True);
    if (property == None)
        return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    std::optional<long> value;
    // One item is requested, and type, format and count must all match before data is read; Xlib
    // stores a 32-bit item as a long.
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success
        && type == XA_CARDINAL && format == 32 && count == 1 && data)
        value = *reinterpret_cast<long *>(data);
    if (data)
        XFree(data);
    return value;
}

bool supports(Display *display, const char *name)
{
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom wanted = XInternAtom(display, name, True);
    if (supported == None || wanted == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success
        && type == XA_ATOM && format == 32 && data) {
        const auto *atoms = reinterpret_cast<Atom *>(data);
        for (unsigned long i = 0; i < count && !found; ++i)
            found = atoms[i] == wanted;
    }
    if (data)
        XFree(data);
    return found;
}

void sendToRoot(Display *display, const char *message, long value)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = DefaultRootWindow(display);
    event.xclient.message_type = XInternAtom(display, message, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = value;
    event.xclient.data.l[1] = CurrentTime;
    // A window manager holds the substructure redirect on the root window, so this mask is what
    // brings the message to it.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(display);
}

} // namespace

bool VXEwmh::switchWorkspace(_XDisplay *display, int delta)
{
    if (!display || !supports(display, "_NET_CURRENT_DESKTOP"))
        return false;
    const auto count = cardinal(display, "_NET_NUMBER_OF_DESKTOPS");
    const auto current = cardinal(display, "_NET_CURRENT_DESKTOP");
    if (!count || !current)
        return false;
    // With 4 workspaces and the last one current (3), a delta of 1 gives 4, which is out of range:
    // nothing is sent, and the result is still true.
    const long target = *current + delta;
    if (target >= 0 && target < *count)
        sendToRoot(display, "_NET_CURRENT_DESKTOP", target);
    return true;
}

bool VXEwmh::toggleShowingDesktop(_XDisplay *display)
{
    if (!display || !supports(display, "_NET_SHOWING_DESKTOP"))
        return false;
    // An unreadable state counts as not showing, so the desktop is then asked to show.
    const long showing = cardinal(display, "_NET_SHOWING_DESKTOP").value_or(0);
    sendToRoot(display, "_NET_SHOWING_DESKTOP", showing ? 0 : 1);
    return true;
}

bool VXEwmh::toggleShowingDesktopOnSessionDisplay()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const bool done = toggleShowingDesktop(display);
    // The message is already on its way, since sendToRoot() flushes it.
    XCloseDisplay(display);
    return done;
}
