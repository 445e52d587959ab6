/*
 * Tracks a bus name's owner from two sources: a watcher for changes and one asynchronous question
 * for the present state. Both end in setOwner(), which signals the first answer and after that
 * only real changes.
 */
#include "platform/linux/VXDBusNameOwner.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

VXDBusNameOwner::VXDBusNameOwner(const QDBusConnection &bus, const QString &name, QObject *parent)
    : QObject(parent), m_watcher(new QDBusServiceWatcher(name, bus, QDBusServiceWatcher::WatchForOwnerChange, this))
{
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                ++m_changes;
                setOwner(newOwner);
            });
    // Asked after the watcher is created, so that a change between the two steps is not missed.
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    ask << name;
    auto *pending = new QDBusPendingCallWatcher(QDBusConnection(bus).asyncCall(ask), this);
    const quint64 asked = m_changes;
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, asked](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        // If the owner changed while the question was pending, m_changes is 1 against an asked of
        // 0, and the older reply must not overwrite the newer owner.
        if (m_changes != asked)
            return;
        // An error is the bus's way of saying that nobody owns the name.
        const QDBusPendingReply<QString> reply = *w;
        setOwner(reply.isValid() ? reply.value() : QString());
    });
}

void VXDBusNameOwner::setOwner(const QString &owner)
{
    const bool was = m_known;
    m_known = true;
    // The first answer is signalled even when it is empty and so equals the initial m_owner:
    // listeners then learn that nobody owns the name.
    if (was && owner == m_owner)
        return;
    m_owner = owner;
    Q_EMIT ownerChanged(owner);
}
