#pragma once
// Turns posted key and system-defined events into the Linux key presses that give the user the
// same effect on the running desktop: the back/forward shortcut becomes the back/forward key,
// Control-arrow a workspace switch, Command-Tab the desktop's window switcher (held open until
// the ending key), media keys their XF86 keys, anything else the same keys with the modifiers
// of its flags held. Shared by the XTest and uinput backends; keeps the switcher's held key.
#include "platform/linux/VXDesktopEnvironment.h"

#include <QList>

#include <optional>

struct VXKeyStroke {
    int evdevKey = 0;
    quint32 keysym = 0;
    bool press = true;
    bool operator==(const VXKeyStroke &) const = default;
};

struct VXKeyPlan {
    // Nonzero: switch the workspace by this many steps. A backend that can do this natively
    // (EWMH) does so and skips the strokes, which are the desktop's own chord for it.
    int workspaceDelta = 0;
    QList<VXKeyStroke> strokes;
};

class VXKeyEventTranslator
{
public:
    explicit VXKeyEventTranslator(VXDesktop desktop) : m_desktop(desktop) {}

    VXKeyPlan keyEvent(quint16 keyCode, quint64 flags, bool down);
    // The media key stroke of a system-defined event; nullopt for anything without a key.
    static std::optional<VXKeyStroke> systemDefinedEvent(int subtype, qint64 data1);
    // Releases what the translator still holds (the switcher's modifier).
    QList<VXKeyStroke> releaseHeld();
    bool switcherOpen() const { return m_switcherHeld; }
    VXDesktop desktop() const { return m_desktop; }

private:
    VXDesktop m_desktop;
    bool m_switcherHeld = false;
};
