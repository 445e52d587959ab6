/*
 * Turns what a session reports about a window into the name of a mapping record by looking for a
 * matching desktop entry. The public lookups fetch the current entries and pass them to the In
 * variants, which work only on the list they are given. When no entry matches, the reported id or
 * class becomes the name itself.
 */
#include "platform/VXAppIdentity.h"

#include "platform/VXDesktopEntries.h"

#include <optional>

namespace {

QString withoutSuffix(QString id)
{
    if (id.endsWith(QLatin1String(".desktop")))
        id.chop(8);
    return id.trimmed();
}

// The first entry (menu entries before NoDisplay ones) for which field equals value.
template <typename Field>
std::optional<VXDesktopEntry> findEntry(const QList<VXDesktopEntry> &entries, const QString &value, Field field,
                                   Qt::CaseSensitivity cs)
{
    // Entries may leave the compared field empty, so an empty value would otherwise match the
    // first of them.
    if (value.isEmpty())
        return std::nullopt;
    // Two passes over the list let a menu entry win over a NoDisplay one that stands earlier in
    // it.
    for (bool hidden : {false, true})
        for (const VXDesktopEntry &e : entries)
            if (e.noDisplay == hidden && QString::compare(field(e), value, cs) == 0)
                return e;
    return std::nullopt;
}

QList<VXDesktopEntry> entries()
{
    VXDesktopEntries *backend = VXDesktopEntries::current();
    return backend ? backend->applications() : QList<VXDesktopEntry>();
}

} // namespace

VXAppIdentity VXAppIdentity::forEntry(const VXDesktopEntry &entry)
{
    return VXAppIdentity{entry.id, entry.name.isEmpty() ? entry.id : entry.name, entry.id, entry.icon};
}

VXAppIdentity VXAppIdentity::forWindow(const QString &desktopId, const QString &windowClass, const QString &name)
{
    return forWindowIn(entries(), desktopId, windowClass, name);
}

VXAppIdentity VXAppIdentity::forWindowIn(const QList<VXDesktopEntry> &all, const QString &desktopId,
                                         const QString &windowClass, const QString &name)
{
    const QString id = withoutSuffix(desktopId);
    const QString cls = windowClass.trimmed();
    if (id.isEmpty() && cls.isEmpty())
        return VXAppIdentity();
    auto byId = [](const VXDesktopEntry &e) { return e.id; };
    auto byClass = [](const VXDesktopEntry &e) { return e.startupWMClass; };
    std::optional<VXDesktopEntry> entry;
    for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive})
        if (!entry)
            entry = findEntry(all, id, byId, cs);
    // Both fields are tried exactly before case is ignored: class "Firefox-esr" finds no exact
    // match for the id "firefox-esr" in the first round and matches it in the second, unless a
    // StartupWMClass fits sooner.
    for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        if (!entry)
            entry = findEntry(all, cls, byClass, cs);
        if (!entry)
            entry = findEntry(all, cls, byId, cs);
    }
    if (entry) {
        VXAppIdentity identity = forEntry(*entry);
        // forEntry has filled in the id for a nameless entry; the name reported with the window
        // reads better.
        if (entry->name.isEmpty() && !name.isEmpty())
            identity.displayName = name;
        return identity;
    }
    const QString recordName = id.isEmpty() ? cls : id;
    return VXAppIdentity{recordName, name.isEmpty() ? recordName : name, QString(), QString()};
}

QString VXAppIdentity::recordNameFor(const QString &text)
{
    // A typed name may be an entry's id or a window class alike.
    const VXAppIdentity identity = forWindow(text, text);
    // Blank text yields an invalid identity and is returned unchanged.
    return identity.isValid() ? identity.recordName : text;
}

QList<VXAppIdentity> VXAppIdentity::installed()
{
    return installedIn(entries());
}

QList<VXAppIdentity> VXAppIdentity::installedIn(const QList<VXDesktopEntry> &all)
{
    QList<VXAppIdentity> out;
    for (const VXDesktopEntry &e : all)
        if (!e.noDisplay)
            out << forEntry(e);
    return out;
}
