/*
 * Feeds the events of one Display through the Qt event loop and records X errors in a global
 * instead of letting them end the process. The socket notifier and explicit calls to dispatch()
 * both drain Xlib's queue into the single handler. Xlib's error handler is set for the whole
 * process, so errors of other displays land in g_lastError too.
 */
#include "platform/linux/VXX11Connection.h"

#include <QSocketNotifier>

#include <X11/Xlib.h>

namespace {
int g_lastError = 0;

// Xlib's default handler ends the process; a refused grab must not.
int recordError(Display *, XErrorEvent *e)
{
    g_lastError = e->error_code;
    return 0;
}
} // namespace

bool VXX11Connection::isX11Session()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    // Under XWayland both variables are set, so DISPLAY alone proves nothing.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    return qgetenv("XDG_SESSION_TYPE") != "wayland";
}

VXX11Connection *VXX11Connection::open(QObject *parent)
{
    if (!isX11Session())
        return nullptr;
    Display *d = XOpenDisplay(nullptr);
    if (!d)
        return nullptr;
    XSetErrorHandler(recordError);
    return new VXX11Connection(d, parent);
}

VXX11Connection::VXX11Connection(Display *display, QObject *parent) : QObject(parent), m_display(display)
{
    m_notifier = new QSocketNotifier(ConnectionNumber(display), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this]() { dispatch(); });
}

VXX11Connection::~VXX11Connection()
{
    // The notifier must go before XCloseDisplay closes the descriptor it watches.
    delete m_notifier;
    XCloseDisplay(m_display);
}

void VXX11Connection::dispatch()
{
    // XPending also counts events that Xlib queued while waiting for a reply, for which the socket
    // no longer signals.
    while (XPending(m_display) > 0) {
        XEvent e;
        XNextEvent(m_display, &e);
        if (m_handler)
            m_handler(e);
    }
}

int VXX11Connection::checked(const std::function<void()> &request)
{
    // Collects the errors of earlier requests first, so that they are not blamed on this one; the
    // second XSync waits for those of request(). Of several errors only the last is returned.
    XSync(m_display, False);
    g_lastError = 0;
    request();
    XSync(m_display, False);
    return g_lastError;
}
