#pragma once
// Desktop entries from the XDG applications folders ($XDG_DATA_HOME/applications, then each of
// $XDG_DATA_DIRS): an entry's id is its path below the folder with "/" turned into "-"; the
// first folder that has an id decides it. The folders are read again only when one of them
// (or a folder below) changed since the last read. Flatpak's and Snap's export folders are read
// after the XDG ones when the session's XDG_DATA_DIRS leaves them out (a program started by a
// systemd unit or from a shell without their profile scripts). Safe to call from any thread:
// the window reads the entries off its own thread.
#include "platform/VXDesktopEntries.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>

class VXXdgDesktopEntries : public VXDesktopEntries
{
public:
    // The applications folders to read; the XDG ones by default.
    explicit VXXdgDesktopEntries(QStringList folders = {});

    QList<VXDesktopEntry> applications() override;

    // The [Desktop Entry] group of one file; false when it is no application entry or is Hidden
    // (id is left for the caller to set).
    static bool parse(const QString &path, VXDesktopEntry *entry, bool *hidden);

private:
    QStringList folders() const;
    bool changed() const;
    void read();

    QStringList m_folders;
    QStringList m_readFolders;
    QHash<QString, QDateTime> m_seen; // folder → modification time at the last read
    QList<VXDesktopEntry> m_entries;
    bool m_read = false;
    QMutex m_mutex;
};
