#pragma once
// The mappings of single applications as a person sees them: each record's application named
// by its installed desktop entry where there is one, and whether it is installed on this
// computer at all (a record downloaded from another computer may name an application that is
// not). Shared by the window's application chooser and the command line's `apps`.
#include <QCollator>
#include <QList>
#include <QString>

struct VXDesktopEntry;

struct VXAppMapping {
    QString appName;     // the record's name (the application's identity)
    QString displayName; // the entry's Name; else the stored localized name; else appName
    QString icon;        // the entry's Icon (theme name or path); empty without one
    bool installed = false;
};

namespace VXAppMappings {

// Every record other than the all-applications one, sorted by display name (then record name),
// matched against the installed entries (read now, or given).
QList<VXAppMapping> list();
QList<VXAppMapping> list(const QList<VXDesktopEntry> &entries);
// One record's application as list() describes it (also for a name without a record).
VXAppMapping describe(const QList<VXDesktopEntry> &entries, const QString &appName,
                      const QString &storedName = QString());
// Sorts by display name as a person expects (case and accents aside, numbers by value).
void sortByDisplayName(QList<VXAppMapping> &mappings);
// The comparison of application names: the user's locale, English in the bare C locale (which
// would compare code points and numbers as text).
QCollator nameCollator();

} // namespace VXAppMappings
