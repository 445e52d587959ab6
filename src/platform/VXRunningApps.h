#pragma once
// Which applications run now, for the application chooser's "running first". A session backend
// lists the user's processes with what they tell about their application; recordNames() turns
// them into record names with the identity rule of VXAppIdentity.
#include "platform/VXBackend.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

struct VXDesktopEntry;

struct VXRunningProcess {
    QString desktopFile; // the desktop entry the launcher named (a path or an id); may be empty
    QString appId;       // a sandbox's application id (Flatpak) or snap name; may be empty
    QString program;     // the executable's file name
};

class VXRunningApps
{
public:
    virtual ~VXRunningApps() = default;
    // The user's processes now. May read many small files: call it off the window's thread.
    virtual QList<VXRunningProcess> processes() = 0;

    using Factory = std::function<std::shared_ptr<VXRunningApps>()>;
    static VXRunningApps *current() { return VXBackend<VXRunningApps>::shared(); }

    // The record names of the installed applications (entries) that run now; empty without a
    // backend.
    static QSet<QString> recordNames(const QList<VXDesktopEntry> &entries);
    static QSet<QString> recordNames(const QList<VXDesktopEntry> &entries, const QList<VXRunningProcess> &processes);
};
