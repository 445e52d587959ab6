#pragma once
// The active application on GNOME Shell (Wayland and X11 alike): the Vexlo extension running
// inside the Shell (packaging/gnome-shell) sends the signal FocusChanged(appId, windowClass) on
// each focus change. Only the connection that owns org.gnome.Shell is listened to: any other
// program on the session bus could send the same signal.
#include "platform/VXActiveAppSource.h"

#include <QDBusConnection>
#include <QObject>

#include <memory>

class QDBusMessage;
class VXDBusNameOwner;

class VXGnomeShellActiveAppSource : public QObject, public VXActiveAppSource
{
    Q_OBJECT
public:
    static constexpr const char *kExtensionUuid = "vexlo-focus@vexlo.io";
    static constexpr const char *kPath = "/io/vexlo/ShellFocus";
    static constexpr const char *kInterface = "io.vexlo.ShellFocus";
    static constexpr const char *kSignal = "FocusChanged";

    explicit VXGnomeShellActiveAppSource(const QDBusConnection &bus = QDBusConnection::sessionBus());
    ~VXGnomeShellActiveAppSource() override;

    bool start(Callback callback) override;
    Diagnosis diagnose() override;

private Q_SLOTS:
    void focusChanged(const QDBusMessage &message);

private:
    void take(const QDBusMessage &message);

    QDBusConnection m_bus;
    VXDBusNameOwner *m_shell = nullptr;
    Callback m_callback;
    QString m_last;
    // The last report that came before the Shell's owner was known: judged once it is.
    std::unique_ptr<QDBusMessage> m_pending;
};
