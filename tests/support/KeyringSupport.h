#pragma once
// The Secret Service of the test session (scripts/test runs an unlocked gnome-keyring on a
// private D-Bus session).
#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace vxtest {

// Whether the session bus has a Secret Service, running or started on demand.
inline bool secretServiceReachable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString name = QStringLiteral("org.freedesktop.secrets");
    return bus.interface()->isServiceRegistered(name).value()
        || bus.interface()->activatableServiceNames().value().contains(name);
}

} // namespace vxtest
