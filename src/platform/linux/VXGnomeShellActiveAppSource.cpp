/*
 * Turns the focus signals of the session bus into active-application callbacks, and can tell why
 * none arrive. A signal enters at focusChanged, waits in m_pending while the Shell's owner is not
 * yet known, and then passes through take, which checks the sender, the arguments and repetition
 * before it calls back. Nothing is delivered until start has subscribed. diagnose stands apart: it
 * asks the Shell with blocking calls and uses none of the state that start builds.
 */
#include "platform/linux/VXGnomeShellActiveAppSource.h"

#include "platform/linux/VXDBusNameOwner.h"
#include "util/VXLog.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace {

const QString kShell = QStringLiteral("org.gnome.Shell");

} // namespace

VXGnomeShellActiveAppSource::VXGnomeShellActiveAppSource(const QDBusConnection &bus) : m_bus(bus) {}

VXGnomeShellActiveAppSource::~VXGnomeShellActiveAppSource() = default;

bool VXGnomeShellActiveAppSource::start(Callback callback)
{
    if (!m_bus.isConnected())
        return false;
    if (!m_shell) {
        m_shell = new VXDBusNameOwner(m_bus, kShell, this);
        // The pending report is moved out before it is judged, so a later change of owner cannot
        // judge it a second time. take still refuses it when its sender is not the owner now
        // known.
        connect(m_shell, &VXDBusNameOwner::ownerChanged, this, [this]() {
            if (m_pending)
                take(*std::exchange(m_pending, nullptr));
        });
        // Any sender: the owner check is ours, so that a signal sent straight to us by another
        // program is refused as well.
        if (!m_bus.connect(QString(), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                           QString::fromLatin1(kSignal), this, SLOT(focusChanged(QDBusMessage))))
            return false;
    }
    m_callback = std::move(callback);
    return true;
}

void VXGnomeShellActiveAppSource::focusChanged(const QDBusMessage &message)
{
    // Without a known owner no sender can be judged. Only the newest report is kept: of two early
    // signals the second replaces the first, which is enough because the later one names the
    // application now active.
    if (!m_shell->isKnown()) {
        m_pending = std::make_unique<QDBusMessage>(message);
        return;
    }
    take(message);
}

void VXGnomeShellActiveAppSource::take(const QDBusMessage &message)
{
    if (!m_shell->isOwner(message.service())) {
        VXLog(VXLogActive, "Ignored a focus report from %@, which is not GNOME Shell", message.service());
        return;
    }
    const QVariantList args = message.arguments();
    if (args.size() != 2 || args[0].metaType().id() != QMetaType::QString || args[1].metaType().id() != QMetaType::QString)
        return;
    const QString appId = args[0].toString();
    const QString windowClass = args[1].toString();
    // The line break keeps the two parts apart: "a" with "bc" and "ab" with "c" would otherwise
    // give the same key and hide a change.
    const QString key = appId + QLatin1Char('\n') + windowClass;
    if (key == m_last)
        return;
    m_last = key;
    if (m_callback)
        m_callback(VXActiveApp{appId, windowClass, QString()});
}

VXActiveAppSource::Diagnosis VXGnomeShellActiveAppSource::diagnose()
{
    const QString uuid = QString::fromLatin1(kExtensionUuid);
    const QString enable = QStringLiteral("gnome-extensions enable %1").arg(uuid);
    QDBusConnectionInterface *dbus = m_bus.isConnected() ? m_bus.interface() : nullptr;
    if (!dbus || !dbus->isServiceRegistered(kShell).value())
        return {Diagnosis::Missing, QStringLiteral("GNOME Shell does not answer on the session bus")};
    QDBusMessage ask = QDBusMessage::createMethodCall(kShell, QStringLiteral("/org/gnome/Shell"),
                                                      QStringLiteral("org.gnome.Shell.Extensions"),
                                                      QStringLiteral("GetExtensionInfo"));
    ask << uuid;
    // Blocks the calling thread for up to three seconds when the Shell is slow to answer.
    const QDBusReply<QVariantMap> info = m_bus.call(ask, QDBus::Block, 3000);
    if (!info.isValid())
        return {Diagnosis::Missing, QStringLiteral("GNOME Shell does not list its extensions (%1)").arg(info.error().message())};
    const QVariantMap v = info.value();
    if (v.isEmpty())
        return {Diagnosis::Missing,
                QStringLiteral("the Vexlo GNOME Shell extension is not installed (it comes with the vexlo package, or "
                               "cmake --install); then log out and in, and run: %1")
                    .arg(enable)};
    // The Shell's extension states: 1 enabled, 2 disabled, 3 error, 4 out of date, 6 initialized.
    const int state = int(v.value(QStringLiteral("state")).toDouble());
    // The state is read as a double and cut to an integer, so 1.0 selects case 1. A missing entry
    // reads as 0 and falls to the default, as do 2 and 6.
    switch (state) {
    case 1:
        return {Diagnosis::Working, QStringLiteral("GNOME Shell: the Vexlo extension %1 reports focus").arg(uuid)};
    case 3:
        return {Diagnosis::Missing, QStringLiteral("the Vexlo GNOME Shell extension failed: %1")
                                        .arg(v.value(QStringLiteral("error")).toString())};
    case 4:
        return {Diagnosis::Missing,
                QStringLiteral("the Vexlo GNOME Shell extension does not support this GNOME Shell version")};
    default:
        return {Diagnosis::Missing,
                QStringLiteral("the Vexlo GNOME Shell extension is installed but not enabled: %1").arg(enable)};
    }
}
