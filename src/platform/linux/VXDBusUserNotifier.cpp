/*
 * Shows notifications through an asynchronous Notify call and hands clicks back to the delegate.
 * The reply carries the id the service assigned, and m_shown maps that id to the notification
 * until NotificationClosed removes it. The service's signals name only the id, so one that is not
 * in the map, such as another program's, is ignored.
 */
#include "platform/linux/VXDBusUserNotifier.h"

#include "util/VXLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
} // namespace

VXDBusUserNotifier::VXDBusUserNotifier() = default;

// The delegate is not owned: it must stay alive until it is replaced or set to null.
void VXDBusUserNotifier::setDelegate(VXUserNotifierDelegate *delegate)
{
    m_delegate = delegate;
}

void VXDBusUserNotifier::deliverNotification(const VXUserNotification &notification)
{
    // The delegate can refuse a notification before the bus is touched; without a delegate each
    // one goes on to the service.
    if (m_delegate && !m_delegate->shouldPresentNotification(notification))
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        VXLog(VXLogDebug, "no session bus for notifications");
        return;
    }
    // The signals are connected once, on the first delivery that finds a bus, and ahead of the
    // Notify call whose clicks they report.
    if (!m_connected) {
        bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(onActionInvoked(uint, QString)));
        bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(onNotificationClosed(uint, uint)));
        m_connected = true;
    }

    // The "default" action is what a click on the notification's body invokes; a named
    // action would add a button.
    QStringList actions{QStringLiteral("default"), QString(QLatin1String(""))};
    // Actions are a flat list of key and label pairs: with the title "Update" it becomes
    // "default", "", "open", "Update".
    if (notification.hasActionButton)
        actions << QStringLiteral("open") << notification.title;
    // The id 0 asks for a new notification instead of replacing one, and the timeout -1 leaves the
    // expiry to the service.
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    call << QStringLiteral("Vexlo") << uint(0) << QString(QLatin1String("")) << notification.title
         << notification.informativeText << actions << QVariantMap() << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, notification](QDBusPendingCallWatcher *w) {
        QDBusPendingReply<uint> reply = *w;
        if (reply.isError())
            VXLog(VXLogDebug, "notification not shown: %@", reply.error().message());
        else
            m_shown.insert(reply.value(), notification);
        w->deleteLater();
    });
}

void VXDBusUserNotifier::onActionInvoked(uint id, const QString &actionKey)
{
    const auto it = m_shown.constFind(id);
    if (it == m_shown.constEnd())
        return;
    // Copied out of the map, so that it stays valid for the delegate even if the entry is removed
    // meanwhile.
    const VXUserNotification notification = it.value();
    if (m_delegate && (actionKey == QLatin1String("default") || actionKey == QLatin1String("open")))
        m_delegate->didActivateNotification(notification);
}

void VXDBusUserNotifier::onNotificationClosed(uint id, uint)
{
    m_shown.remove(id);
}
