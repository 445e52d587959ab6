/*
 * Turns the stored records of single applications into a sorted list with display name, icon and
 * installed state. list() without arguments fetches the entries from the current backend and
 * passes them to the other list(), which has describe() fill in each mapping and then sorts them.
 */
#include "store/VXAppMappings.h"

#include "platform/VXAppIdentity.h"
#include "platform/VXDesktopEntries.h"
#include "store/VXMouseStoreMgr.h"


#include <algorithm>

namespace VXAppMappings {

VXAppMapping describe(const QList<VXDesktopEntry> &entries, const QString &appName, const QString &storedName)
{
    // Records are named by entry ids, so only an entry of exactly that id is this application;
    // one matched by window class or case would be reported under another name by the tracker.
    const VXAppIdentity identity = VXAppIdentity::forWindowIn(entries, appName, QString());
    VXAppMapping m;
    m.appName = appName;
    m.installed = !identity.desktopId.isEmpty() && identity.recordName == appName;
    if (m.installed) {
        m.displayName = identity.displayName;
        m.icon = identity.icon;
    } else {
        // A stored name of nothing but spaces counts as missing. The icon stays empty here.
        m.displayName = storedName.trimmed().isEmpty() ? appName : storedName.trimmed();
    }
    return m;
}

QCollator nameCollator()
{
    const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare by value, so "App 2" comes before "App 10".
    collator.setNumericMode(true);
    return collator;
}

void sortByDisplayName(QList<VXAppMapping> &mappings)
{
    const QCollator collator = nameCollator();
    std::stable_sort(mappings.begin(), mappings.end(), [&](const VXAppMapping &a, const VXAppMapping &b) {
        const int c = collator.compare(a.displayName, b.displayName);
        // Names the collator finds equal, such as "Files" and "files", are ordered by record name,
        // so the order does not depend on the store.
        return c != 0 ? c < 0 : a.appName < b.appName;
    });
}

QList<VXAppMapping> list()
{
    VXDesktopEntries *backend = VXDesktopEntries::current();
    // Without a backend the records are still listed, matched against no entries.
    return list(backend ? backend->applications() : QList<VXDesktopEntry>());
}

QList<VXAppMapping> list(const QList<VXDesktopEntry> &entries)
{
    QList<VXAppMapping> out;
    for (const auto &record : VXMouseStoreMgr::allObjects()) {
        if (record && !record->appName().isEmpty())
            out << describe(entries, record->appName(), record->localizedName());
    }
    sortByDisplayName(out);
    return out;
}

} // namespace VXAppMappings
