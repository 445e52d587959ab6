#pragma once
// The test plays the window manager on the X display: it announces and sets
// _NET_ACTIVE_WINDOW on the root window and makes the application windows that become active.
// Include it after Qt's and GoogleTest's headers: Xlib defines macros (None, Bool) that clash
// with them.
#include <cstring>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vxtest {

class TestWindowManager
{
public:
    // Opens the display and clears what an earlier run may have left; false without a display.
    bool open()
    {
        wm = XOpenDisplay(nullptr);
        if (!wm)
            return false;
        root = DefaultRootWindow(wm);
        clear();
        return true;
    }
    ~TestWindowManager()
    {
        if (!wm)
            return;
        clear();
        XCloseDisplay(wm);
    }

    Atom atom(const char *name) { return XInternAtom(wm, name, False); }
    void announce()
    {
        const long supported[] = {long(atom("_NET_ACTIVE_WINDOW"))};
        XChangeProperty(wm, root, atom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(supported), 1);
        XSync(wm, False);
    }
    Window appWindow(const char *resName, const char *resClass, const char *gtkId = nullptr)
    {
        const Window w = XCreateSimpleWindow(wm, root, 0, 0, 10, 10, 0, 0, 0);
        XClassHint hint{const_cast<char *>(resName), const_cast<char *>(resClass)};
        XSetClassHint(wm, w, &hint);
        if (gtkId)
            XChangeProperty(wm, w, atom("_GTK_APPLICATION_ID"), atom("UTF8_STRING"), 8, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(gtkId), int(std::strlen(gtkId)));
        XSync(wm, False);
        return w;
    }
    void activate(Window w)
    {
        const long value[] = {long(w)};
        XChangeProperty(wm, root, atom("_NET_ACTIVE_WINDOW"), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(value), 1);
        XSync(wm, False);
    }

    Display *wm = nullptr;
    Window root = 0;

private:
    void clear()
    {
        XDeleteProperty(wm, root, atom("_NET_SUPPORTED"));
        XDeleteProperty(wm, root, atom("_NET_ACTIVE_WINDOW"));
        XSync(wm, False);
    }
};

} // namespace vxtest
