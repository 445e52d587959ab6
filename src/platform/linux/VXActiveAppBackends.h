#pragma once
// Which backend of the frontmost-application tracker a session gets: X11 (EWMH) in an X11
// session; on Wayland sway's or Hyprland's IPC when the compositor announces its socket, else
// GNOME Shell's extension or KWin's script by the desktop; no backend elsewhere (other wlroots
// compositors: Debian ships no description of their foreign-toplevel protocol to build on).
#include "platform/VXActiveAppSource.h"

#include <QString>

#include <memory>

enum class VXActiveAppBackend { X11, GnomeShell, KWin, Sway, Hyprland, None };

struct VXSessionFacts {
    bool wayland = false;
    bool x11Display = false;
    QString currentDesktop;    // XDG_CURRENT_DESKTOP
    QString swaySocket;        // SWAYSOCK
    QString hyprlandInstance;  // HYPRLAND_INSTANCE_SIGNATURE

    static VXSessionFacts current();
};

VXActiveAppBackend VXChooseActiveAppBackend(const VXSessionFacts &facts);

// The session's source; a source that reports nothing (and says why) where there is no backend.
std::unique_ptr<VXActiveAppSource> VXMakeActiveAppSource(const VXSessionFacts &facts = VXSessionFacts::current());
