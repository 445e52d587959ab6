#pragma once
// Drives the real `vexlo` program from outside, as a person at the screen would: the pointer and
// the keyboard through XTest, what the screen shows from the program's geometry dump (the file
// that VEXLO_DUMP_GEOMETRY names) and from screenshots of the X server.
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
// Xlib's macros would clash with names of Qt and GoogleTest included after this header.
#undef None
#undef Bool
#undef Status
#undef Unsorted
#undef CursorShape
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut
#undef FontChange
#undef Expose

namespace e2e {

struct Widget {
    QString name, cls, path, text, placeholder;
    QRect rect, shown; // shown: the part not clipped or covered
    bool enabled = true;
    bool secure = false; // a password entry: its text is bullets
    double alpha = 1.0;
    QPoint center() const { return shown.isEmpty() ? rect.center() : shown.center(); }
    bool wholeInView() const { return shown.size() == rect.size(); }
    bool inside(const QString &ancestor) const { return path.split(QLatin1Char('/')).contains(ancestor); }
};

class Screen
{
public:
    explicit Screen(QString dumpPath) : m_dumpPath(std::move(dumpPath)) { m_dpy = XOpenDisplay(nullptr); }
    ~Screen()
    {
        if (m_dpy)
            XCloseDisplay(m_dpy);
    }
    bool isOpen() const { return m_dpy != nullptr; }

    // What the program shows now (empty until it wrote its first dump).
    std::vector<Widget> widgets() const
    {
        QFile f(m_dumpPath);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        std::vector<Widget> out;
        const QJsonArray list = QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("widgets")).toArray();
        for (const QJsonValue &v : list) {
            const QJsonObject o = v.toObject();
            const QJsonArray r = o.value(QStringLiteral("rect")).toArray();
            Widget w;
            w.name = o.value(QStringLiteral("name")).toString();
            w.cls = o.value(QStringLiteral("class")).toString();
            w.path = o.value(QStringLiteral("path")).toString();
            w.text = o.value(QStringLiteral("text")).toString();
            w.placeholder = o.value(QStringLiteral("placeholder")).toString();
            w.rect = QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
            const QJsonArray s = o.value(QStringLiteral("shown")).toArray();
            w.shown = QRect(s.at(0).toInt(), s.at(1).toInt(), s.at(2).toInt(), s.at(3).toInt());
            w.enabled = o.value(QStringLiteral("enabled")).toBool(true);
            w.secure = o.value(QStringLiteral("secure")).toBool(false);
            w.alpha = o.value(QStringLiteral("alpha")).toDouble(1.0);
            out.push_back(w);
        }
        return out;
    }

    std::optional<Widget> find(const std::function<bool(const Widget &)> &match) const
    {
        for (const Widget &w : widgets()) {
            if (match(w))
                return w;
        }
        return std::nullopt;
    }
    std::optional<Widget> named(const QString &name) const
    {
        return find([&](const Widget &w) { return w.name == name; });
    }
    std::optional<Widget> withText(const QString &text) const
    {
        return find([&](const Widget &w) { return w.text == text && w.alpha > 0.99; });
    }
    bool shows(const QString &text) const { return withText(text).has_value(); }
    bool showsClass(const QString &cls) const
    {
        return find([&](const Widget &w) { return w.cls == cls || w.inside(cls); }).has_value();
    }

    // Waits until the widget appears (and is fully faded in), then returns it.
    std::optional<Widget> waitFor(const std::function<bool(const Widget &)> &match, int timeoutMs = 15000) const
    {
        std::optional<Widget> found;
        vxtest::waitUntil([&] { return (found = find(match)).has_value(); }, timeoutMs);
        return found;
    }
    std::optional<Widget> waitForText(const QString &text, int timeoutMs = 15000) const
    {
        return waitFor([&](const Widget &w) { return w.text == text && w.alpha > 0.99 && w.enabled; }, timeoutMs);
    }
    bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 15000) const
    {
        return vxtest::waitUntil(condition, timeoutMs);
    }

    // The dump as lines, for a failure message.
    QString describe() const
    {
        QStringList lines;
        for (const Widget &w : widgets())
            lines << QStringLiteral("%1 %2 [%3] (%4,%5 %6x%7) a=%8 %9")
                         .arg(w.path.section(QLatin1Char('/'), -2), w.name.isEmpty() ? w.cls : w.name, w.text)
                         .arg(w.rect.x())
                         .arg(w.rect.y())
                         .arg(w.rect.width())
                         .arg(w.rect.height())
                         .arg(w.alpha)
                         .arg(w.placeholder);
        return lines.join(QLatin1Char('\n'));
    }

    void click(const QPoint &p)
    {
        XTestFakeMotionEvent(m_dpy, -1, p.x(), p.y(), CurrentTime);
        XFlush(m_dpy);
        vxtest::spin(60); // the pointer's arrival reaches the program before the press
        XTestFakeButtonEvent(m_dpy, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_dpy, 1, False, CurrentTime);
        XFlush(m_dpy);
    }
    void click(const Widget &w) { click(w.center()); }
    // One notch of the wheel down (or up) at that point.
    void wheel(const QPoint &p, bool down = true)
    {
        XTestFakeMotionEvent(m_dpy, -1, p.x(), p.y(), CurrentTime);
        XTestFakeButtonEvent(m_dpy, down ? 5 : 4, True, CurrentTime);
        XTestFakeButtonEvent(m_dpy, down ? 5 : 4, False, CurrentTime);
        XFlush(m_dpy);
    }

    // Types text as key presses of the server's keyboard map (shifted where the map needs it).
    void type(const QString &text)
    {
        for (const QChar c : text) {
            const KeySym sym = c == QLatin1Char(' ') ? XK_space : XStringToKeysym(keysymName(c).constData());
            key(sym);
        }
    }
    void key(KeySym sym)
    {
        const KeyCode code = XKeysymToKeycode(m_dpy, sym);
        if (!code)
            return;
        const bool shifted = XkbKeycodeToKeysym(m_dpy, code, 0, 0) != sym;
        const KeyCode shift = XKeysymToKeycode(m_dpy, XK_Shift_L);
        if (shifted)
            XTestFakeKeyEvent(m_dpy, shift, True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, code, False, CurrentTime);
        if (shifted)
            XTestFakeKeyEvent(m_dpy, shift, False, CurrentTime);
        XFlush(m_dpy);
        vxtest::spin(5);
    }
    // A key pressed while a modifier is held (Shift+Tab, Ctrl+A).
    void keyWith(KeySym modifier, KeySym sym)
    {
        const KeyCode mod = XKeysymToKeycode(m_dpy, modifier);
        XTestFakeKeyEvent(m_dpy, mod, True, CurrentTime);
        key(sym);
        XTestFakeKeyEvent(m_dpy, mod, False, CurrentTime);
        XFlush(m_dpy);
        vxtest::spin(5);
    }
    // Gives the keyboard to the window of that title, as a window manager does when it shows.
    bool focusWindow(const char *title)
    {
        const Window w = findWindow(DefaultRootWindow(m_dpy), title);
        if (!w)
            return false;
        XRaiseWindow(m_dpy, w);
        XSetInputFocus(m_dpy, w, RevertToParent, CurrentTime);
        XFlush(m_dpy);
        return true;
    }
    void selectAllAndType(const QString &text)
    {
        const KeyCode ctrl = XKeysymToKeycode(m_dpy, XK_Control_L);
        XTestFakeKeyEvent(m_dpy, ctrl, True, CurrentTime);
        key(XK_a);
        XTestFakeKeyEvent(m_dpy, ctrl, False, CurrentTime);
        XFlush(m_dpy);
        type(text);
    }

    // The whole screen as an image file.
    bool screenshot(const QString &path) const
    {
        const Window root = DefaultRootWindow(m_dpy);
        XWindowAttributes a{};
        XGetWindowAttributes(m_dpy, root, &a);
        XImage *image = XGetImage(m_dpy, root, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
        if (!image)
            return false;
        QImage out(a.width, a.height, QImage::Format_RGB32);
        for (int y = 0; y < a.height; ++y) {
            auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
            for (int x = 0; x < a.width; ++x) {
                const unsigned long px = XGetPixel(image, x, y);
                line[x] = qRgb(int((px >> 16) & 0xff), int((px >> 8) & 0xff), int(px & 0xff));
            }
        }
        XDestroyImage(image);
        QDir().mkpath(QFileInfo(path).absolutePath());
        return out.save(path);
    }

    bool hasWindow(const char *title) const { return findWindow(DefaultRootWindow(m_dpy), title) != 0; }
    // Sends what a window manager's close button sends to the window of that title.
    bool closeWindow(const char *title)
    {
        const Window w = findWindow(DefaultRootWindow(m_dpy), title);
        if (!w)
            return false;
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = w;
        ev.xclient.message_type = XInternAtom(m_dpy, "WM_PROTOCOLS", False);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = long(XInternAtom(m_dpy, "WM_DELETE_WINDOW", False));
        ev.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_dpy, w, False, NoEventMask, &ev);
        XFlush(m_dpy);
        return true;
    }

private:
    static QByteArray keysymName(QChar c)
    {
        switch (c.unicode()) {
        case '@': return "at";
        case '.': return "period";
        case '-': return "minus";
        case '_': return "underscore";
        case '/': return "slash";
        case ':': return "colon";
        default: return QString(c).toLatin1();
        }
    }
    Window findWindow(Window root, const char *title) const
    {
        Window rootRet, parent;
        Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_dpy, root, &rootRet, &parent, &children, &count))
            return 0;
        Window found = 0;
        for (unsigned int i = 0; i < count && !found; ++i) {
            char *name = nullptr;
            if (XFetchName(m_dpy, children[i], &name) && name) {
                XWindowAttributes a{};
                // Only a window on screen: hidden ones of the same title (a dialog closed
                // earlier) ignore the close request.
                if (qstrcmp(name, title) == 0 && XGetWindowAttributes(m_dpy, children[i], &a) && a.map_state == IsViewable)
                    found = children[i];
                XFree(name);
            }
            if (!found)
                found = findWindow(children[i], title);
        }
        if (children)
            XFree(children);
        return found;
    }

    QString m_dumpPath;
    Display *m_dpy = nullptr;
};

} // namespace e2e
