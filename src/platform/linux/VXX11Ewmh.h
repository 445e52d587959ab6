#pragma once
// Window-manager requests of the EWMH standard, for X11 window managers that support them.
struct _XDisplay;

namespace VXEwmh {
// Moves to the workspace delta steps away (no wrap-around); false when the window manager
// does not publish its workspaces. At the first or last workspace it does nothing (true).
bool switchWorkspace(_XDisplay *display, int delta);
// Toggles "show desktop"; false when the window manager does not support it.
bool toggleShowingDesktop(_XDisplay *display);
// The same on the environment's display, opened for the request.
bool toggleShowingDesktopOnSessionDisplay();
} // namespace VXEwmh
