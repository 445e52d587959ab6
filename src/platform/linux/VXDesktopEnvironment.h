#pragma once
// Which desktop runs the session, and whether it is an X11 or a Wayland session. Desktop
// actions (workspace switching, overview, application grid…) are realised differently on each.
#include <QString>

enum class VXDesktop { Gnome, Kde, Generic };

// The desktop named by an XDG_CURRENT_DESKTOP value ("ubuntu:GNOME", "KDE", "XFCE"…).
VXDesktop VXDesktopFromXdgCurrentDesktop(const QString &value);
// The desktop of this session (read from the environment each time).
VXDesktop VXCurrentDesktop();
// True when the session is a Wayland session (X11 clients there reach only XWayland).
bool VXIsWaylandSession();
// True when an X11 display is named in the environment.
bool VXHasX11Display();
