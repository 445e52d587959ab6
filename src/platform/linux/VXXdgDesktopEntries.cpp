/*
 * Builds the list of installed applications from .desktop files and keeps it until a folder
 * changes. applications() takes the mutex, asks changed() whether the kept list still holds and
 * calls read() if not. read() walks the folders in order of importance, notes the modification
 * time of each folder it meets and hands the files to parse(). changed() and read() use the cached
 * members without locking, so they must be called with the mutex held; parse() touches no member.
 */
#include "platform/linux/VXXdgDesktopEntries.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

VXXdgDesktopEntries::VXXdgDesktopEntries(QStringList folders) : m_folders(std::move(folders)) {}

QStringList VXXdgDesktopEntries::folders() const
{
    if (!m_folders.isEmpty())
        return m_folders;
    // Read each time: tests and sessions may change XDG_DATA_HOME or XDG_DATA_DIRS.
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    const QString dataHome = QFileInfo(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).absoluteFilePath();
    const QString exports[] = {dataHome + QStringLiteral("/flatpak/exports/share/applications"),
                               QStringLiteral("/var/lib/flatpak/exports/share/applications"),
                               QStringLiteral("/var/lib/snapd/desktop/applications")};
    // Export folders go last, so the XDG folders win for an id found in both. One that does not
    // exist yet is left out; once it appears, this list differs from m_readFolders and changed()
    // asks for a new read.
    for (const QString &folder : exports) {
        if (!folders.contains(folder) && QFileInfo(folder).isDir())
            folders << folder;
    }
    return folders;
}

// Fields of the entry may already be filled in when the result is false, so the caller must use it
// only on true. When a key is repeated, its last value counts.
bool VXXdgDesktopEntries::parse(const QString &path, VXDesktopEntry *entry, bool *hidden)
{
    QFile f(path);
    *hidden = false;
    // Desktop entries are a few KiB; anything far larger is no entry worth reading.
    constexpr qint64 kMaxSize = 1024 * 1024;
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxSize)
        return false;
    const QByteArray text = f.readAll();
    bool inEntry = false;
    bool application = false;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        const QString line = QString::fromUtf8(text.constData() + start, end - start).trimmed();
        start = end + 1;
        if (line.startsWith(QLatin1Char('['))) {
            // Only the first group matters, and it must be [Desktop Entry].
            if (inEntry)
                break;
            // Groups ahead of [Desktop Entry] are skipped line by line, and the next header after
            // it ends the loop.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Besides comments, this drops lines without "=" and lines that have nothing before it.
        if (!inEntry || eq <= 0 || line.startsWith(QLatin1Char('#')))
            continue;
        // The split is at the first "=", so "Name=a=b" gives the value "a=b". A translated key
        // such as "Name[de]" equals none of the names below, which leaves the plain Name in place.
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("Type"))
            application = value == QLatin1String("Application");
        else if (key == QLatin1String("Name"))
            entry->name = value;
        else if (key == QLatin1String("StartupWMClass"))
            entry->startupWMClass = value;
        else if (key == QLatin1String("Icon"))
            entry->icon = value;
        else if (key == QLatin1String("NoDisplay"))
            entry->noDisplay = value == QLatin1String("true");
        else if (key == QLatin1String("Hidden"))
            *hidden = value == QLatin1String("true");
    }
    return application && !*hidden;
}

bool VXXdgDesktopEntries::changed() const
{
    // m_read tells a list that was never read from one that was read and came out empty.
    if (!m_read || folders() != m_readFolders)
        return true;
    // A file added, removed or renamed changes its folder's time; a new folder, its parent's.
    for (auto it = m_seen.cbegin(); it != m_seen.cend(); ++it)
        if (QFileInfo(it.key()).lastModified() != it.value())
            return true;
    return false;
}

void VXXdgDesktopEntries::read()
{
    m_seen.clear();
    m_readFolders = folders();
    QHash<QString, VXDesktopEntry> byId;
    QSet<QString> decided; // ids a more important folder already gave (Hidden ones too)
    for (const QString &folder : m_readFolders) {
        // The times are taken before the files are listed: a file added during the walk then
        // leaves its folder newer than the noted time, and the next changed() notices it.
        m_seen.insert(folder, QFileInfo(folder).lastModified());
        const QString base = QFileInfo(folder).absoluteFilePath() + QLatin1Char('/');
        QDirIterator dirs(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (dirs.hasNext()) {
            const QString sub = dirs.next();
            m_seen.insert(sub, QFileInfo(sub).lastModified());
        }
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Below the folder, "kde/viewer.desktop" loses the 8 characters of ".desktop" and
            // becomes the id "kde-viewer".
            QString id = QFileInfo(path).absoluteFilePath().mid(base.size());
            id.chop(8);
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (decided.contains(id))
                continue;
            // The id is taken before parsing, so a file that parse() rejects for whatever reason
            // still hides those with the same id in later folders.
            decided.insert(id);
            VXDesktopEntry entry;
            bool hidden = false;
            if (parse(path, &entry, &hidden)) {
                entry.id = id;
                byId.insert(id, entry);
            }
        }
    }
    m_entries = byId.values();
    // values() of a hash comes in no fixed order; sorting by id makes the result the same from one
    // read to the next.
    std::sort(m_entries.begin(), m_entries.end(), [](const VXDesktopEntry &a, const VXDesktopEntry &b) { return a.id < b.id; });
    m_read = true;
}

QList<VXDesktopEntry> VXXdgDesktopEntries::applications()
{
    // The lock covers both check and read, so two threads cannot rebuild the list at once. The
    // caller gets its own list, which a later read does not alter.
    QMutexLocker lock(&m_mutex);
    if (changed())
        read();
    return m_entries;
}
