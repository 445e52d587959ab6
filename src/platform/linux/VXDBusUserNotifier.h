#pragma once
// Notifications through the desktop's org.freedesktop.Notifications service on the session
// bus. A click on the notification (its "default" action) reaches the delegate.
#include "platform/VXUserNotifier.h"

#include <QHash>
#include <QObject>

class VXDBusUserNotifier : public QObject, public VXUserNotifier
{
    Q_OBJECT
public:
    VXDBusUserNotifier();
    void setDelegate(VXUserNotifierDelegate *delegate) override;
    void deliverNotification(const VXUserNotification &notification) override;

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    VXUserNotifierDelegate *m_delegate = nullptr;
    bool m_connected = false;
    QHash<uint, VXUserNotification> m_shown;
};
