/*
 * Watches one root-window property and turns its changes into reports of the active application.
 * start() selects property events on the root window and installs a handler; each change then runs
 * activeWindowChanged(), which follows the window to its desktop-file id and class and calls back
 * only if that pair differs from the last one. diagnose() may open the connection before start(),
 * which then reuses it. Names are read from other clients' windows through checked(), as these can
 * disappear at any moment.
 */
#include "platform/linux/VXX11ActiveAppSource.h"

#include "platform/linux/VXX11Connection.h"


#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A property's raw items; empty when absent or of another format.
QByteArray windowProperty(Display *d, Window w, const char *name, Atom type, int format, unsigned long *count)
{
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long n = 0, after = 0;
    unsigned char *data = nullptr;
    const Atom atom = XInternAtom(d, name, False);
    *count = 0;
    // The length counts 32-bit units, so up to 16384 bytes are read. On a type mismatch Xlib
    // reports success with no items, which the n > 0 test below turns into an empty result.
    if (XGetWindowProperty(d, w, atom, 0, 4096, False, type, &actualType, &actualFormat, &n, &after, &data)
            != Success
        || !data)
        return QByteArray();
    QByteArray out;
    if (actualFormat == format && n > 0) {
        // Xlib hands 32-bit items as longs.
        const int itemSize = format == 32 ? int(sizeof(long)) : format / 8;
        // Where a long has 8 bytes, three atoms thus give 24 bytes and a count of 3.
        out = QByteArray(reinterpret_cast<const char *>(data), int(n) * itemSize);
        *count = n;
    }
    XFree(data);
    return out;
}

QString utf8Property(Display *d, Window w, const char *name)
{
    unsigned long n = 0;
    const QByteArray raw = windowProperty(d, w, name, XInternAtom(d, "UTF8_STRING", False), 8, &n);
    return QString::fromUtf8(raw).section(QChar(0), 0, 0);
}

} // namespace

VXX11ActiveAppSource::VXX11ActiveAppSource() = default;
VXX11ActiveAppSource::~VXX11ActiveAppSource() = default;

VXActiveAppSource::Diagnosis VXX11ActiveAppSource::diagnose()
{
    if (!m_connection)
        m_connection = VXX11Connection::open(this);
    if (!m_connection)
        return {Diagnosis::Missing, QStringLiteral("X11: the display cannot be opened")};
    if (!announcesActiveWindow())
        return {Diagnosis::Unsupported, QStringLiteral("X11: the window manager does not tell the active window "
                                                       "(_NET_ACTIVE_WINDOW); the mapping for all applications is used")};
    return {Diagnosis::Working, QStringLiteral("X11: the window manager's active window")};
}

// Needs an open connection. An absent _NET_SUPPORTED list leaves n at 0 and so gives false.
bool VXX11ActiveAppSource::announcesActiveWindow()
{
    Display *d = m_connection->display();
    unsigned long n = 0;
    const QByteArray supported = windowProperty(d, DefaultRootWindow(d), "_NET_SUPPORTED", XA_ATOM, 32, &n);
    const Atom active = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    for (unsigned long i = 0; i < n; ++i)
        if (reinterpret_cast<const long *>(supported.constData())[i] == long(active))
            return true;
    return false;
}

bool VXX11ActiveAppSource::start(Callback callback)
{
    if (!m_connection) {
        m_connection = VXX11Connection::open(this);
        if (!m_connection)
            return false;
    }
    Display *d = m_connection->display();
    const Window root = DefaultRootWindow(d);
    // Only a window manager that announces _NET_ACTIVE_WINDOW keeps it up to date.
    if (!announcesActiveWindow())
        return false;
    const Atom active = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    m_callback = std::move(callback);
    XWindowAttributes attrs;
    XGetWindowAttributes(d, root, &attrs);
    // XSelectInput replaces this client's whole mask for the window, so the bits already selected
    // are added back.
    XSelectInput(d, root, attrs.your_event_mask | PropertyChangeMask);
    // A round trip, not a flush: a change made by another client right after start() must
    // already find the selection in place, or its notification is lost.
    XSync(d, False);
    m_connection->setEventHandler([this, active](XEvent &e) {
        if (e.type == PropertyNotify && e.xproperty.atom == active)
            activeWindowChanged();
    });
    // Events read from the socket while XSync waited sit in Xlib's own queue, where the notifier
    // does not see them. The application already active is not looked up here; the first report
    // follows a change of the property.
    m_connection->dispatch();
    return true;
}

void VXX11ActiveAppSource::activeWindowChanged()
{
    Display *d = m_connection->display();
    unsigned long n = 0;
    const QByteArray raw = windowProperty(d, DefaultRootWindow(d), "_NET_ACTIVE_WINDOW", XA_WINDOW, 32, &n);
    // No property, or None below, leaves the last identifier in place, so going back to the same
    // application is not reported again.
    if (n == 0)
        return;
    const Window w = static_cast<Window>(reinterpret_cast<const long *>(raw.constData())[0]);
    if (w == None)
        return;
    QString id;
    // A window destroyed in the meantime gives an X error here; it is kept, and the class lookup
    // is skipped.
    int error = m_connection->checked([&]() {
        id = utf8Property(d, w, "_GTK_APPLICATION_ID");
        if (id.isEmpty())
            id = utf8Property(d, w, "_KDE_NET_WM_DESKTOP_FILE");
    });
    QString cls;
    XClassHint hint{nullptr, nullptr};
    error = error ? error : m_connection->checked([&]() {
        if (XGetClassHint(d, w, &hint))
            cls = QString::fromLocal8Bit(hint.res_class);
    });
    // XGetClassHint allocates both strings and leaves freeing them to the caller.
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    // A window that vanished before it could be read, or one that tells nothing.
    if (error != 0 || (id.isEmpty() && cls.isEmpty()))
        return;
    // Focus moving between windows of one application is not an activation of another one.
    const QString key = id + QLatin1Char('\n') + cls;
    if (key == m_lastIdentifier)
        return;
    // The newline in the key keeps pairs apart: id "a" with class "bc" and id "ab" with class "c"
    // differ.
    m_lastIdentifier = key;
    if (m_callback)
        m_callback(VXActiveApp{id, cls, QString()});
}
