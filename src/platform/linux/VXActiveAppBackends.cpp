/*
 * Picks the source that tells which application is active. The session is first read into a plain
 * VXSessionFacts value, the choice then depends on nothing but those facts, and the factory turns
 * the choice into an object. Callers need no null check: where no backend fits they get a source
 * whose start() returns false and whose diagnose() carries the reason.
 */
#include "platform/linux/VXActiveAppBackends.h"

#include "platform/linux/VXDesktopEnvironment.h"
#include "platform/linux/VXGnomeShellActiveAppSource.h"
#include "platform/linux/VXHyprlandActiveAppSource.h"
#include "platform/linux/VXKWinActiveAppSource.h"
#include "platform/linux/VXSwayActiveAppSource.h"
#include "platform/linux/VXX11ActiveAppSource.h"

namespace {

// A session whose compositor tells nobody which window is active.
class VXNoActiveAppSource : public VXActiveAppSource
{
public:
    explicit VXNoActiveAppSource(QString why) : m_why(std::move(why)) {}
    bool start(Callback) override { return false; }
    Diagnosis diagnose() override { return {Diagnosis::Unsupported, m_why}; }

private:
    QString m_why;
};

} // namespace

VXSessionFacts VXSessionFacts::current()
{
    return VXSessionFacts{VXIsWaylandSession(), VXHasX11Display(), qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                          qEnvironmentVariable("SWAYSOCK"), qEnvironmentVariable("HYPRLAND_INSTANCE_SIGNATURE")};
}

VXActiveAppBackend VXChooseActiveAppBackend(const VXSessionFacts &facts)
{
    // Wayland is tested first because a Wayland session with XWayland has an X11 display too, and
    // the X11 source would see only XWayland's clients there.
    if (!facts.wayland)
        return facts.x11Display ? VXActiveAppBackend::X11 : VXActiveAppBackend::None;
    // The compositor's own variables first: XDG_CURRENT_DESKTOP is sometimes set to another
    // desktop's name to please programs.
    if (!facts.swaySocket.isEmpty())
        return VXActiveAppBackend::Sway;
    if (!facts.hyprlandInstance.isEmpty())
        return VXActiveAppBackend::Hyprland;
    // With both compositor variables empty, "ubuntu:GNOME" gives GnomeShell, while "XFCE" maps to
    // Generic and ends as None.
    switch (VXDesktopFromXdgCurrentDesktop(facts.currentDesktop)) {
    case VXDesktop::Gnome: return VXActiveAppBackend::GnomeShell;
    case VXDesktop::Kde: return VXActiveAppBackend::KWin;
    case VXDesktop::Generic: break;
    }
    return VXActiveAppBackend::None;
}

std::unique_ptr<VXActiveAppSource> VXMakeActiveAppSource(const VXSessionFacts &facts)
{
    switch (VXChooseActiveAppBackend(facts)) {
    case VXActiveAppBackend::X11: return std::make_unique<VXX11ActiveAppSource>();
    case VXActiveAppBackend::GnomeShell: return std::make_unique<VXGnomeShellActiveAppSource>();
    case VXActiveAppBackend::KWin: return std::make_unique<VXKWinActiveAppSource>();
    case VXActiveAppBackend::Sway: return std::make_unique<VXSwayActiveAppSource>(facts.swaySocket);
    case VXActiveAppBackend::Hyprland: return std::make_unique<VXHyprlandActiveAppSource>();
    case VXActiveAppBackend::None: break;
    }
    // None has two causes that need different reasons: no display of either kind, or a Wayland
    // compositor without a backend. X11 without Wayland has already returned above.
    if (!facts.wayland && !facts.x11Display)
        return std::make_unique<VXNoActiveAppSource>(QStringLiteral("no graphical session: no application is active"));
    const QString desktop = facts.currentDesktop.isEmpty() ? QStringLiteral("unknown") : facts.currentDesktop;
    return std::make_unique<VXNoActiveAppSource>(
        QStringLiteral("this Wayland compositor (XDG_CURRENT_DESKTOP=%1) does not tell which application is active; the "
                       "mapping for all applications is used (GNOME, KDE Plasma, sway and Hyprland do)")
            .arg(desktop));
}
