/*
 * Turns running processes into the record names of installed applications, trying the launcher's
 * desktop file and the sandbox id first and the program name just when both are empty.
 */
#include "platform/VXRunningApps.h"

#include "platform/VXAppIdentity.h"
#include "platform/VXDesktopEntries.h"

#include <QFileInfo>

QSet<QString> VXRunningApps::recordNames(const QList<VXDesktopEntry> &entries)
{
    VXRunningApps *backend = current();
    return backend ? recordNames(entries, backend->processes()) : QSet<QString>();
}

QSet<QString> VXRunningApps::recordNames(const QList<VXDesktopEntry> &entries, const QList<VXRunningProcess> &processes)
{
    QSet<QString> names;
    QSet<QString> seenPrograms;
    const auto add = [&](const VXAppIdentity &identity) {
        // Only installed applications: the chooser lists nothing else.
        if (!identity.desktopId.isEmpty())
            names.insert(identity.recordName);
    };
    for (const VXRunningProcess &p : processes) {
        // The identity lookup gets the file name without its folder:
        // "/usr/share/applications/foo.desktop" becomes "foo.desktop".
        if (!p.desktopFile.isEmpty())
            add(VXAppIdentity::forWindowIn(entries, QFileInfo(p.desktopFile).fileName(), QString()));
        // Not an alternative to the step above: a process with both hints is looked up twice, and
        // the set merges equal names.
        if (!p.appId.isEmpty())
            add(VXAppIdentity::forWindowIn(entries, p.appId, p.appId));
        // A program's name is often its window class or its entry's id ("firefox-esr").
        if (!p.program.isEmpty() && p.desktopFile.isEmpty() && p.appId.isEmpty() && !seenPrograms.contains(p.program)) {
            // Remembered even when no entry fits, so many processes of one program cost one
            // lookup.
            seenPrograms.insert(p.program);
            add(VXAppIdentity::forWindowIn(entries, QString(), p.program));
        }
    }
    return names;
}
