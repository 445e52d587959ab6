#pragma once
// Follows which connection owns a well-known name on a bus, without waiting on the bus: the
// owner is asked for once and then followed through NameOwnerChanged. Used to accept reports
// only from the desktop's own compositor (the owner of org.gnome.Shell or org.kde.KWin).
#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusServiceWatcher;

class VXDBusNameOwner : public QObject
{
    Q_OBJECT
public:
    VXDBusNameOwner(const QDBusConnection &bus, const QString &name, QObject *parent = nullptr);

    // The unique name (":1.42") of the owner; empty while unknown or when nobody owns it.
    QString owner() const { return m_owner; }
    bool isKnown() const { return m_known; }
    // True when sender (a message's unique sender name) is the owner now.
    bool isOwner(const QString &sender) const { return !sender.isEmpty() && sender == m_owner; }

Q_SIGNALS:
    // The owner became known or changed (empty: nobody owns the name now).
    void ownerChanged(const QString &owner);

private:
    void setOwner(const QString &owner);

    QDBusServiceWatcher *m_watcher;
    QString m_owner;
    bool m_known = false;
    quint64 m_changes = 0; // owner changes seen; a reply to an older question is stale
};
