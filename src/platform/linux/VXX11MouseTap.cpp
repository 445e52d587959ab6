/*
 * Grabs the two side buttons on the root window over a connection of its own and asks a callback
 * what to do with each press. create() opens the connection and takes the grabs, the constructor
 * installs the handler that turns button events into tap events and answers the server, and the
 * destructor gives the grabs back.
 */
#include "platform/linux/VXX11MouseTap.h"

#include "platform/linux/VXX11Connection.h"

#include <X11/Xlib.h>

namespace {
// X buttons 8 and 9 are the lower and upper side buttons: system button numbers 3 and 4.
constexpr unsigned kButtons[] = {8, 9};
}

std::unique_ptr<VXX11MouseTap> VXX11MouseTap::create(Callback callback)
{
    VXX11Connection *c = VXX11Connection::open();
    if (!c)
        return nullptr;
    Display *d = c->display();
    const Window root = DefaultRootWindow(d);
    // XGrabButton has no useful return value: a refusal arrives later as an X error, so both grabs
    // run inside checked() and its result decides.
    const int error = c->checked([&]() {
        for (unsigned b : kButtons)
            XGrabButton(d, b, AnyModifier, root, False, ButtonPressMask | ButtonReleaseMask, GrabModeSync,
                        GrabModeAsync, None, None);
    });
    if (error != 0) {
        delete c;
        return nullptr;
    }
    return std::unique_ptr<VXX11MouseTap>(new VXX11MouseTap(c, std::move(callback)));
}

VXX11MouseTap::VXX11MouseTap(VXX11Connection *connection, Callback callback)
    : m_connection(connection), m_callback(std::move(callback))
{
    // As a child the connection outlives the destructor body, which still needs its display.
    m_connection->setParent(this);
    m_connection->setEventHandler([this](XEvent &e) {
        if (e.type != ButtonPress && e.type != ButtonRelease)
            return;
        const unsigned button = e.xbutton.button;
        if (button != 8 && button != 9)
            return;
        // Button 8 gives 8 - 5 = 3 and button 9 gives 4.
        const VXMouseTapEvent event{e.type == ButtonPress ? VXOtherMouseDown : VXOtherMouseUp,
                                    static_cast<qint64>(button) - 5};
        const bool drop = m_callback && m_callback(event);
        Display *d = m_connection->display();
        // The synchronous grab freezes the pointer at a press until XAllowEvents, so every press
        // is answered, without a callback by a replay. A release needs no answer.
        if (e.type == ButtonPress) {
            // Dropping keeps the grab (the press and its release reach only us); passing
            // replays the press as if the grab did not exist.
            XAllowEvents(d, drop ? AsyncPointer : ReplayPointer, e.xbutton.time);
            XFlush(d);
        }
    });
    m_connection->dispatch();
}

VXX11MouseTap::~VXX11MouseTap()
{
    Display *d = m_connection->display();
    for (unsigned b : kButtons)
        XUngrabButton(d, b, AnyModifier, DefaultRootWindow(d));
    XFlush(d);
}
