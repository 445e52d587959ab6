#pragma once
// How each desktop shows its views: the desktop, the overview ("Mission Control"), the
// application grid ("Launchpad"), the current application's windows and the search. Each is a
// key chord posted through the event poster, a call of the desktop's own D-Bus interface, or
// an EWMH request; some desktops have none.
#include "platform/linux/VXDesktopEnvironment.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

enum class VXDesktopView { ShowDesktop, Overview, AppGrid, AppWindows, Search };

struct VXDesktopRealisation {
    enum Kind { Unavailable, Chord, DBusCall, EwmhShowDesktop } kind = Unavailable;
    // Chord: a virtual key code with modifier flags (Command is the Super key).
    quint16 keyCode = 0;
    quint64 flags = 0;
    // DBusCall on the session bus.
    QString service;
    QString path;
    QString interface;
    QString method;
    QVariantList arguments;
};

// The view that launching a system application by name (and arguments) stands for.
std::optional<VXDesktopView> VXDesktopViewForLaunch(const QString &name, const QStringList &arguments);
VXDesktopRealisation VXDesktopRealisationFor(VXDesktopView view, VXDesktop desktop, bool x11);
