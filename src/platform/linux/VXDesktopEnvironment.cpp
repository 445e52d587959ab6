/*
 * Classifies the session from environment variables alone, reading them again on each call and
 * caching nothing.
 */
#include "platform/linux/VXDesktopEnvironment.h"

#include <QStringList>

VXDesktop VXDesktopFromXdgCurrentDesktop(const QString &value)
{
    // The variable is a colon-separated list, most specific first.
    for (const QString &part : value.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // Parts are compared whole, without regard to case or outer spaces: "ubuntu:GNOME" passes
        // over "ubuntu" and gives Gnome, while "XFCE" matches nothing and gives Generic.
        const QString name = part.trimmed().toUpper();
        if (name == QLatin1String("GNOME") || name == QLatin1String("GNOME-CLASSIC") || name == QLatin1String("UNITY"))
            return VXDesktop::Gnome;
        if (name == QLatin1String("KDE"))
            return VXDesktop::Kde;
    }
    return VXDesktop::Generic;
}

VXDesktop VXCurrentDesktop()
{
    return VXDesktopFromXdgCurrentDesktop(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
}

bool VXIsWaylandSession()
{
    // Either sign is enough, so a session typed as Wayland counts even when WAYLAND_DISPLAY is
    // unset.
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

bool VXHasX11Display()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}
