/*
 * Turns keyboard, media key and mouse events into XTEST requests on a display connection that the
 * poster owns and closes. Keyboard events go through the translator, whose plan holds a workspace
 * change, a list of strokes or both; stroke() finds the keycode for each stroke and queues the
 * request. It does not flush, so its callers do that once their strokes are queued. The translator
 * remembers held modifiers between calls, which is why the destructor has to release them.
 */
#include "platform/linux/VXXTestEventPoster.h"

#include "platform/linux/VXKeyCodes.h"
#include "platform/linux/VXX11Ewmh.h"
#include "util/VXLog.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cmath>

std::shared_ptr<VXXTestEventPoster> VXXTestEventPoster::open(VXDesktop desktop, const char *displayName)
{
    Display *display = XOpenDisplay(displayName);
    if (!display)
        return nullptr;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::shared_ptr<VXXTestEventPoster>(new VXXTestEventPoster(display, desktop));
}

VXXTestEventPoster::VXXTestEventPoster(_XDisplay *display, VXDesktop desktop)
    : m_display(display), m_translator(desktop)
{
}

VXXTestEventPoster::~VXXTestEventPoster()
{
    // Never leave the switcher's modifier pressed behind.
    for (const auto &s : m_translator.releaseHeld())
        stroke(s);
    // Makes the server process the queued releases before the connection closes.
    XSync(m_display, False);
    XCloseDisplay(m_display);
}

void VXXTestEventPoster::stroke(const VXKeyStroke &s)
{
    // The keysym comes first, so the key follows the current layout. A stroke without a keysym and
    // a keysym that no key carries both end as 0 and take the evdev way below.
    KeyCode code = s.keysym ? XKeysymToKeycode(m_display, s.keysym) : 0;
    if (code == 0) {
        // Evdev-based keymaps put every key at its evdev code plus 8.
        int minCode = 0, maxCode = 0;
        XDisplayKeycodes(m_display, &minCode, &maxCode);
        // Evdev code 30, for example, becomes keycode 38. A code outside the server's range would
        // raise an X error, so such a stroke is dropped.
        const int evdevCode = s.evdevKey + 8;
        if (evdevCode < minCode || evdevCode > maxCode) {
            VXLog(VXLogDebug, "no X11 key for keysym 0x%x", unsigned(s.keysym));
            return;
        }
        code = static_cast<KeyCode>(evdevCode);
    }
    XTestFakeKeyEvent(m_display, code, s.press ? True : False, CurrentTime);
}

void VXXTestEventPoster::postKeyboardEvent(quint16 keyCode, quint64 flags, bool down)
{
    const VXKeyPlan plan = m_translator.keyEvent(keyCode, flags, down);
    // The strokes are the second choice: they are sent when the plan has no workspace change or
    // when the switch reports failure.
    if (plan.workspaceDelta != 0 && VXEwmh::switchWorkspace(m_display, plan.workspaceDelta))
        return;
    for (const auto &s : plan.strokes)
        stroke(s);
    XFlush(m_display);
}

void VXXTestEventPoster::postSystemDefinedEvent(int subtype, qint64 data1, qint64)
{
    const auto s = VXKeyEventTranslator::systemDefinedEvent(subtype, data1);
    if (!s) {
        VXLog(VXLogDebug, "no media key for system-defined event %lld", qlonglong(data1));
        return;
    }
    stroke(*s);
    XFlush(m_display);
}

void VXXTestEventPoster::postMouseEvent(VXMouseEventType type, VXPointerButton button, QPointF location, qint64)
{
    // The pointer is moved only when it is a pixel or more away on either axis: from (100, 50) a
    // click at (100.6, 50.4) sends no motion, one at (101, 50) does. Screen -1 means the one the
    // pointer is on.
    const QPointF now = pointerLocation();
    if (std::abs(now.x() - location.x()) >= 1 || std::abs(now.y() - location.y()) >= 1)
        XTestFakeMotionEvent(m_display, -1, qRound(location.x()), qRound(location.y()), CurrentTime);
    // Any type other than the two presses is sent as a release.
    const bool down = type == VXMouseEventType::LeftMouseDown || type == VXMouseEventType::RightMouseDown;
    XTestFakeButtonEvent(m_display, VXX11Button(button), down ? True : False, CurrentTime);
    XFlush(m_display);
}

QPointF VXXTestEventPoster::pointerLocation()
{
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned mask = 0;
    // The query fails when the pointer is on another screen than this root window; the result is
    // then (0, 0).
    if (!XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rootX, &rootY, &winX, &winY, &mask))
        return QPointF();
    return QPointF(rootX, rootY);
}
