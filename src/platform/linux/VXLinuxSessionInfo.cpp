/*
 * Answers questions about the session from the display environment, the agent lock and the session
 * bus. Display and lock are read on the spot; the secret service lookup takes up to two chained
 * bus calls and delivers its result through a callback.
 */
#include "platform/linux/VXLinuxSessionInfo.h"

#include "platform/linux/VXAgentLock.h"
#include "platform/linux/VXDesktopEnvironment.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>

#include <optional>

namespace {
const QString kSecretsName = QStringLiteral("org.freedesktop.secrets");

// A call to the bus itself; next gets the reply, or nothing when the call failed.
template <typename T>
void askBus(QDBusConnection bus, const QString &method, const QVariantList &arguments,
            std::function<void(std::optional<T>)> next)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus"), method);
    call.setArguments(arguments);
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    // The watcher deletes itself once answered and nothing ties it to the VXLinuxSessionInfo, so
    // next must itself hold whatever it uses.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [next](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<T> reply = *w;
        next(reply.isError() ? std::nullopt : std::optional<T>(reply.value()));
    });
}
} // namespace

VXSessionInfo::Display VXLinuxSessionInfo::display() const
{
    // Tested first because a Wayland session often has an X11 display too, through XWayland, and
    // would otherwise count as X11.
    if (VXIsWaylandSession())
        return Display::Wayland;
    return VXHasX11Display() ? Display::X11 : Display::None;
}

bool VXLinuxSessionInfo::agentRunning() const
{
    return VXAgentLock::isHeldElsewhere();
}

void VXLinuxSessionInfo::findSecretService(std::function<void(SecretService)> done)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // On this path done runs before the method returns; on the others it runs later, from the
        // event loop.
        done(SecretService::Missing);
        return;
    }
    askBus<bool>(bus, QStringLiteral("NameHasOwner"), {kSecretsName}, [bus, done](std::optional<bool> owned) {
        if (owned && *owned) {
            done(SecretService::Running);
            return;
        }
        // Reached when the name has no owner and also when the first call failed.
        askBus<QStringList>(bus, QStringLiteral("ListActivatableNames"), {}, [done](std::optional<QStringList> names) {
            done(names && names->contains(kSecretsName) ? SecretService::StartsOnDemand : SecretService::Missing);
        });
    });
}
