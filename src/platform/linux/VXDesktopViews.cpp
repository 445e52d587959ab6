/*
 * Turns a request for a desktop view into data that says how to show it, in two steps: a launch
 * name with its arguments becomes a view, and the view with the desktop and session kind becomes a
 * realisation. Nothing is sent from here: the caller acts on the returned kind, which tells which
 * other fields are filled. Both steps are lookups without shared state, and both can come back
 * without an answer, as an empty optional or as kind Unavailable.
 */
#include "platform/linux/VXDesktopViews.h"

#include "platform/linux/VXKeyCodes.h"
#include "platform/VXWorkspace.h"

namespace {

VXDesktopRealisation chord(quint16 keyCode, quint64 flags)
{
    VXDesktopRealisation r;
    r.kind = VXDesktopRealisation::Chord;
    r.keyCode = keyCode;
    r.flags = flags;
    return r;
}

VXDesktopRealisation dbus(const char *service, const char *path, const char *interface, const char *method,
                          QVariantList arguments = {})
{
    VXDesktopRealisation r;
    r.kind = VXDesktopRealisation::DBusCall;
    r.service = QString::fromLatin1(service);
    r.path = QString::fromLatin1(path);
    r.interface = QString::fromLatin1(interface);
    r.method = QString::fromLatin1(method);
    r.arguments = std::move(arguments);
    return r;
}

// KDE's global shortcut service runs the action by its name, so the result does not depend on
// which keys the user has bound to it.
VXDesktopRealisation kwinShortcut(const char *name)
{
    return dbus("org.kde.kglobalaccel", "/component/kwin", "org.kde.kglobalaccel.Component", "invokeShortcut",
                {QString::fromLatin1(name)});
}

VXDesktopRealisation ewmhShowDesktop()
{
    VXDesktopRealisation r;
    r.kind = VXDesktopRealisation::EwmhShowDesktop;
    return r;
}

// Virtual key codes of the chords' keys.

} // namespace

std::optional<VXDesktopView> VXDesktopViewForLaunch(const QString &name, const QStringList &arguments)
{
    if (name == QLatin1String(VXAppNameLaunchpad))
        return VXDesktopView::AppGrid;
    if (name != QLatin1String(VXAppNameMissionControl))
        return std::nullopt;
    if (arguments.isEmpty())
        return VXDesktopView::Overview;
    // The whole list has to match: {"1"} is ShowDesktop, but {"1", "2"} or {"3"} falls through to
    // no view.
    if (arguments == QStringList{QString::fromLatin1(VXMissionControlShowDesktop)})
        return VXDesktopView::ShowDesktop;
    if (arguments == QStringList{QString::fromLatin1(VXMissionControlApplicationWindows)})
        return VXDesktopView::AppWindows;
    return std::nullopt;
}

VXDesktopRealisation VXDesktopRealisationFor(VXDesktopView view, VXDesktop desktop, bool x11)
{
    switch (desktop) {
    case VXDesktop::Gnome:
        // GNOME Shell's own key bindings; its D-Bus methods refuse callers other than its own tools.
        switch (view) {
        case VXDesktopView::ShowDesktop:
            // The EWMH request needs an X11 window manager, so a Wayland session gets the Super+D
            // chord instead.
            return x11 ? ewmhShowDesktop() : chord(VXKeyD, VXFlagCommand);
        case VXDesktopView::Overview:
        case VXDesktopView::Search: // the overview opens with its search entry focused
            return chord(VXKeyS, VXFlagCommand);
        case VXDesktopView::AppGrid:
            return chord(VXKeyA, VXFlagCommand);
        case VXDesktopView::AppWindows:
            return chord(VXKeyGrave, VXFlagCommand);
        }
        break;
    case VXDesktop::Kde:
        switch (view) {
        case VXDesktopView::ShowDesktop:
            return kwinShortcut("Show Desktop");
        case VXDesktopView::Overview:
            return kwinShortcut("Overview");
        case VXDesktopView::AppWindows:
            return kwinShortcut("ExposeClass");
        case VXDesktopView::AppGrid:
            return dbus("org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell", "activateLauncherMenu");
        case VXDesktopView::Search:
            return dbus("org.kde.krunner", "/App", "org.kde.krunner.App", "display");
        }
        break;
    case VXDesktop::Generic:
        if (view == VXDesktopView::ShowDesktop && x11)
            return ewmhShowDesktop();
        break;
    }
    // A default realisation has the kind Unavailable. A Generic desktop gets it for Overview,
    // AppGrid, AppWindows and Search, and for ShowDesktop too when the session is not X11.
    return {};
}
