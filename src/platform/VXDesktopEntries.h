#pragma once
// The applications installed for the user, as their desktop entries describe them (the
// freedesktop.org desktop-entry files on Linux). Read through VXAppIdentity, which turns them
// into the names of mapping records.
#include "platform/VXBackend.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

struct VXDesktopEntry {
    QString id;             // desktop-file id without ".desktop" ("org.gnome.TextEditor")
    QString name;           // Name, as written (not localized)
    QString startupWMClass; // StartupWMClass: the window class of its windows when that differs from the id
    QString icon;           // Icon (a theme name or a path)
    bool noDisplay = false; // NoDisplay: not meant for menus (helpers, handlers)
};

class VXDesktopEntries
{
public:
    virtual ~VXDesktopEntries() = default;

    // Every application entry in force for the user (one per id, the user's own before the
    // system's, entries marked Hidden left out), in id order. Cheap to call again: the
    // backend reads the folders anew only when they changed.
    virtual QList<VXDesktopEntry> applications() = 0;

    using Factory = std::function<std::shared_ptr<VXDesktopEntries>()>;
    // The session's entries; null when the platform has none.
    static VXDesktopEntries *current() { return VXBackend<VXDesktopEntries>::shared(); }
};
