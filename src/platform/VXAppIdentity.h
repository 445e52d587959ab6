#pragma once
// The one rule that names an application for the mapping records, whatever reports it: the
// frontmost-application tracker of every session (X11, GNOME Shell, KWin, sway, Hyprland), the
// command line's --app and the window's application chooser. The same application gets the
// same record name on every desktop.
//
// The record name is the application's desktop-file id without ".desktop"
// ("org.gnome.TextEditor", "firefox-esr"). A report is matched to an installed entry
// (VXDesktopEntries) in this order, the first match winning:
//   1. the reported desktop-file id (with or without ".desktop"): an entry of that id, exactly,
//      then ignoring case;
//   2. the window class (X11 WM_CLASS class, Wayland app id): an entry whose StartupWMClass is
//      the class, then an entry whose id is the class; both exactly first, then ignoring case.
// Entries shown in menus come before NoDisplay ones. Without a matching entry the name is the
// reported id (without ".desktop"), else the class, as reported: an application without a
// desktop entry is still told apart from the others.
//
// API:
//   VXAppIdentity::forWindow(desktopId, windowClass, name)  a running window, as a session reports it
//   VXAppIdentity::forEntry(entry)                          an installed application (the chooser's list)
//   VXAppIdentity::recordNameFor(text)                      a name typed by the user or stored elsewhere
//   VXAppIdentity::installed()                              every installed application shown in menus,
//                                                           each with its identity (the chooser's list)
// Each call reads the entries through VXDesktopEntries::current(); without a backend only the
// reported names count. The *In forms take entries read earlier (the window reads them off its
// thread and matches in memory).
#include <QList>
#include <QString>

struct VXDesktopEntry;

struct VXAppIdentity {
    QString recordName;  // the name of the application's mapping record; empty when the report names nothing
    QString displayName; // the entry's Name, else the name reported with the window, else recordName
    QString desktopId;   // the id of the matched entry; empty when no entry matched
    QString icon;        // the matched entry's Icon; empty without one

    bool isValid() const { return !recordName.isEmpty(); }

    static VXAppIdentity forWindow(const QString &desktopId, const QString &windowClass, const QString &name = QString());
    static VXAppIdentity forEntry(const VXDesktopEntry &entry);
    static QString recordNameFor(const QString &text);
    static QList<VXAppIdentity> installed();

    static VXAppIdentity forWindowIn(const QList<VXDesktopEntry> &entries, const QString &desktopId,
                                     const QString &windowClass, const QString &name = QString());
    static QList<VXAppIdentity> installedIn(const QList<VXDesktopEntry> &entries);
};
